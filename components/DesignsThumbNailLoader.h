#pragma once
// Makes the thumbnail of a design file: the picture stored in its second
// section, fitted into the box, after checking that its first section holds
// a version record compatible with the program's. The model's design-file
// reader opens the file once and reads only the first two sections; no
// failure leaves the loader.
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
};
