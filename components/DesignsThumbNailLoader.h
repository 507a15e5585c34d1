#pragma once
// Makes the thumbnail of a design file: the picture stored in its second
// section, fitted into the box, after checking that its first section holds
// a version record compatible with the program's. Only the first two
// sections are read. Design files come from the user's folders: every
// stored length is checked against the file before anything is read or
// allocated, and no failure leaves the loader.
#include "components/ThumbNailLoader.h"

class TDesignsThumbNailLoader : public TThumbNailLoader {
public:
    explicit TDesignsThumbNailLoader(TComponent* owner = nullptr);

    // The fitted stored thumbnail; an empty (0 x 0) bitmap when the design
    // stores none; nullptr when CheckFile fails or the file cannot be read.
    std::unique_ptr<TBitmap> Load(const AnsiString& fileName) override;
    // True when the file's first section holds a version record compatible
    // with the program's own.
    bool CheckFile(const AnsiString& fileName);

private:
    // CheckFile for a file of the given size; l1 receives the length of the
    // first section.
    static bool CheckVersion(const AnsiString& fileName, int64_t fileSize, int32_t& l1);

public:
    // Largest inflated section read (a thumbnail section is some 30 KB).
    static constexpr int64_t MaxSectionSize = int64_t(16) << 20;
};
