#pragma once
// The label set: the document that is opened, edited, saved and printed.
// The label faces its profile lists (the main program's eight for two CDs
// and their jewel case, the single edition's four), the thumbnail holder of
// its design file, the file it was last saved to or loaded from, and the
// paper its faces are laid out for.
//
// A design file is three length-prefixed zlib sections, each a component
// stream: the version record, the thumbnail holder and the set itself
// (TDesignFile reads and writes them). The pictures of one load share a
// memory budget (TPictureBudget).
#include "model/LabelSetProfile.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Component.h"
#include <memory>
#include <vector>

class TModel;
class TModelSetInfo;
class TTemplate;
class TSaveCommit;
class TReader;
class TStream;
class TWriter;

// The built-in sample design file (a Qt resource path).
extern const char* const SampleDesignResource;

// A new template for a face of that kind, owned by owner (none when null).
TTemplate* NewFaceTemplate(TFaceKind kind, TComponent* owner = nullptr);

// How LoadFromFile went. The set keeps what was read in every case.
enum TLoadOutcome {
    loComplete,      // the whole design was read; FileName is the path
    loIncompatible,  // another edition or major version: nothing was read
    loDamaged,       // the label-set section failed part-way: the faces keep
                     // what was read before the failure, FileName is unchanged
    loForeign,       // as loDamaged, but the file is a sound design of the
                     // other program built from this code
};

class TModelSet : public TComponent {
public:
    // Faces of the main program's set; GetFaceCount is that of any set.
    static constexpr int FaceCount = 8;
    // Windows paper number of Letter; every other number lays out for A4.
    static constexpr int PaperLetter = 1;
    static constexpr int PaperA4 = 9;

    // A set of the main program's eight faces.
    explicit TModelSet(TComponent* owner = nullptr);
    // A set made as the profile says (the profile must outlive the set).
    TModelSet(TComponent* owner, const TLabelSetProfile& profile);
    ~TModelSet() override;

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    // The class as the stream reader creates it by name.
    static const TComponentClass& StreamClass();

    AnsiString GetFileName() const { return FFileName; }
    void SetFileName(const AnsiString& value) { FFileName = value; }
    AnsiString GetPaperName() const { return FPaperName; }
    void SetPaperName(const AnsiString& value) { FPaperName = value; }

    // The face of a role; null when the set has no face of that role.
    TModel* GetFaceByRole(TFaceRole role) const;
    TModel* GetCD1() const { return GetFaceByRole(TFaceRole::CD1); }
    TModel* GetCD1Spine() const { return GetFaceByRole(TFaceRole::CD1Spine); }
    TModel* GetCD1Case() const { return GetFaceByRole(TFaceRole::CD1Case); }
    TModel* GetCD2() const { return GetFaceByRole(TFaceRole::CD2); }
    TModel* GetCD2Spine() const { return GetFaceByRole(TFaceRole::CD2Spine); }
    TModel* GetCD2Case() const { return GetFaceByRole(TFaceRole::CD2Case); }
    TModel* GetJewelFront() const { return GetFaceByRole(TFaceRole::JewelFront); }
    TModel* GetTrayCard() const { return GetFaceByRole(TFaceRole::TrayCard); }
    // The face of that index in stream order (main: 0-7, the order above).
    TModel* GetFace(int index) const { return FFaces.at(size_t(index)); }
    int GetFaceCount() const { return int(FFaces.size()); }
    const TLabelSetProfile& GetProfile() const { return *FProfile; }
    TModelSetInfo* GetInfo() const { return FInfo; }

    bool IsModified();
    void SetModified(bool value);

    double GetPageWidth() const { return FPageWidth; }
    double GetPageHeight() const { return FPageHeight; }
    int GetPaper() const { return FPaper; }
    // The smaller of width / page width and height / page height.
    double GetPageFitScale(double width, double height) const;
    // Lays the faces out for another paper and marks the set modified. A
    // set whose profile has no paper layouts keeps its positions.
    void SetPaper(int code);
    void ApplyPaperLayout();
    void LayoutA4();
    void LayoutLetter();

    virtual int GetTally();
    // The faces as nested components.
    virtual void WriteObjectList(TWriter& writer);
    // Exactly one nested component per face, each into the face of its index.
    virtual void ReadObjectList(TReader& reader);
    void DefineProperties(TFiler& filer) override;

    // Sets FileName to path, writes the design file (replacing any former
    // file only once the whole file was written) and marks the set
    // unmodified. A failure while the sections are built throws the
    // translated "Could not allocate stream. Out of memory?"; a failure
    // to write the file propagates. The waiter's Cancel stops the save
    // (TWorkStopped) until the file's last byte is written; commit, when
    // given, tells the waiter whether it still can.
    void SaveToFile(const AnsiString& path, TSaveCommit* commit = nullptr);
    // Appends the three sections; renders the thumbnail first.
    void WriteToStream(TStream& stream);
    // Reads a design file into this (new) set. A file that cannot be opened
    // or is no regular file throws EFileError (Open, with the system's
    // reason); one too short for its first section throws the translated
    // "Invalid File Format"; a malformed version section throws the
    // reader's error; memory running out throws std::bad_alloc. Pictures
    // past the design's memory budget, or a section that inflates past its
    // limit, make the load damaged.
    [[nodiscard]] TLoadOutcome LoadFromFile(const AnsiString& path);
    // Reads the label-set section of a design file held in stream from its
    // position (the file's start). Throws on any failure.
    void ReadFromStream(TStream& stream);

    // Draws the thumbnail (84 x 84) of the first non-empty of CD 1, CD 2,
    // jewel front and tray card (CD 1 when all are empty) into the holder.
    void RenderThumbnail();

private:
    AnsiString FFileName;
    AnsiString FPaperName;
    const TLabelSetProfile* FProfile;
    std::vector<TModel*> FFaces;
    TModelSetInfo* FInfo = nullptr;
    int FPaper = 0;
    double FPageWidth = 0.0;
    double FPageHeight = 0.0;
};
