#include "model/ModelSet.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/DesignFile.h"
#include "model/Model.h"
#include "model/ModelSetInfo.h"
#include "model/OtherEditionDesign.h"
#include "model/PictureBudget.h"
#include "model/Template.h"
#include "model/TemplateCD.h"
#include "model/TemplateCDCase.h"
#include "model/TemplateCDSpine.h"
#include "model/TemplateJewelFront.h"
#include "model/TemplateTrayCard.h"
#include "model/Version.h"
#include "platform/application/AsideWork.h"
#include "platform/pictures/Bitmap.h"
#include "platform/Exception.h"
#include "platform/files/SaveCommit.h"
#include "platform/streams/Filer.h"
#include "platform/streams/PropertyTable.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/text/Translator.h"
#include "platform/streams/Writer.h"
#include <memory>
#include <new>
#include <vector>

const char* const SampleDesignResource = ":/sample/SampleDesign.tvd";

namespace {
constexpr int ThumbnailSize = 84;

// Trim-box corners of the faces on the page, in face order.
struct TPaperLayout {
    TMmPoint Corners[TModelSet::FaceCount];
    double Width;
    double Height;
};

const TPaperLayout A4Layout = {
    .Corners = {{10, 24}, {138, 24}, {154, 24}, {81, 154}, {65, 154}, {10, 154}, {44.7, 152.1}, {30.5, 23.6}},
    .Width = 210,
    .Height = 297,
};

const TPaperLayout LetterLayout = {
    .Corners = {{13.5, 16}, {142, 16}, {158, 16}, {84.5, 145.4}, {69, 145.4}, {13.5, 145.4}, {47, 142.4}, {33.5, 13.6}},
    .Width = 215.9,
    .Height = 279.4,
};

[[noreturn]] void InvalidDesignFile()
{
    throw Exception(Translate("Invalid File Format"));
}
}

TTemplate* NewFaceTemplate(TFaceKind kind, TComponent* owner)
{
    switch (kind) {
    case TFaceKind::CD:
        return new TTemplateCD(owner);
    case TFaceKind::CDSpine:
        return new TTemplateCDSpine(owner);
    case TFaceKind::CDCase:
        return new TTemplateCDCase(owner);
    case TFaceKind::JewelFront:
        return new TTemplateJewelFront(owner);
    case TFaceKind::TrayCard:
        break;
    }
    return new TTemplateTrayCard(owner);
}

TModelSet::TModelSet(TComponent* owner) : TModelSet(owner, TLabelSetProfile::Main()) {}

TModelSet::TModelSet(TComponent* owner, const TLabelSetProfile& profile) : TComponent(owner), FProfile(&profile)
{
    FFaces.reserve(profile.Faces.size());
    try {
        for (const TFaceEntry& entry : profile.Faces) {
            FFaces.push_back(new TModel(nullptr));
            TModel* face = FFaces.back();
            face->SetRules(*profile.Rules);
            face->SetTemplate(NewFaceTemplate(entry.Kind, face));
            const double bleed = entry.SubtractBleed ? face->GetTemplate()->GetBleed() : 0.0;
            face->FPagePosition = entry.PagePosition - TMmPoint(bleed, bleed);
        }
        FInfo = new TModelSetInfo(nullptr);
    } catch (...) {
        for (TModel* face : FFaces)
            delete face;
        throw;
    }
    FPageWidth = profile.PageWidth;
    FPageHeight = profile.PageHeight;
    if (profile.HasPaperLayouts)
        ApplyPaperLayout();
    SetModified(false);
}

TModel* TModelSet::GetFaceByRole(TFaceRole role) const
{
    for (size_t i = 0; i < FFaces.size(); ++i)
        if (FProfile->Faces[i].Role == role)
            return FFaces[i];
    return nullptr;
}

TModelSet::~TModelSet()
{
    for (TModel*& face : FFaces) {
        delete face;
        face = nullptr;
    }
    delete FInfo;
    FInfo = nullptr;
}

const TComponentClass& TModelSet::StreamClass()
{
    static const TComponentClass cls{"TModelSet",
                                     [](TComponent* owner) -> TComponent* { return new TModelSet(owner); }};
    return cls;
}

const TPropertyTable& TModelSet::ClassTable()
{
    static const TPropertyTable table = TPropertyTable("TModelSet", &TComponent::ClassTable())
                                            .String("FileName", &TModelSet::GetFileName, &TModelSet::SetFileName)
                                            .String("PaperName", &TModelSet::GetPaperName, &TModelSet::SetPaperName);
    return table;
}

// ---- State and paper ------------------------------------------------------------

bool TModelSet::IsModified()
{
    for (TModel* face : FFaces)
        if (face->IsModified())
            return true;
    return false;
}

void TModelSet::SetModified(bool value)
{
    for (TModel* face : FFaces)
        face->SetModified(value);
}

int TModelSet::GetTally()
{
    int tally = 0;
    for (TModel* face : FFaces)
        tally += face->GetTally();
    return tally;
}

double TModelSet::GetPageFitScale(double width, double height) const
{
    const double xr = width / FPageWidth;
    const double yr = height / FPageHeight;
    return yr > xr ? xr : yr;
}

void TModelSet::SetPaper(int code)
{
    if (code == FPaper || !FProfile->HasPaperLayouts)
        return;
    FPaper = code;
    ApplyPaperLayout();
    SetModified(true);
}

void TModelSet::ApplyPaperLayout()
{
    if (!FProfile->HasPaperLayouts)
        return;
    if (FPaper == PaperLetter)
        LayoutLetter();
    else
        LayoutA4();
}

namespace {
void ApplyLayout(const std::vector<TModel*>& faces, const TPaperLayout& layout, double& pageWidth, double& pageHeight)
{
    for (size_t i = 0; i < faces.size() && i < std::size(layout.Corners); ++i) {
        TModel* face = faces[i];
        const double bleed = face->GetTemplate() ? face->GetTemplate()->GetBleed() : 0.0;
        face->FPagePosition = layout.Corners[i];
        face->FPagePosition = face->FPagePosition - TMmPoint(bleed, bleed);
    }
    pageHeight = layout.Height;
    pageWidth = layout.Width;
}
}

void TModelSet::LayoutA4()
{
    if (!FProfile->HasPaperLayouts)
        return;
    ApplyLayout(FFaces, A4Layout, FPageWidth, FPageHeight);
}

void TModelSet::LayoutLetter()
{
    if (!FProfile->HasPaperLayouts)
        return;
    ApplyLayout(FFaces, LetterLayout, FPageWidth, FPageHeight);
}

// ---- Thumbnail --------------------------------------------------------------------

void TModelSet::RenderThumbnail()
{
    TBitmap* bitmap = FInfo->GetBitmap();
    bitmap->SetWidth(ThumbnailSize);
    bitmap->SetHeight(ThumbnailSize);
    // Start from white, so that pixels a face leaves alone (the corners
    // of a disc label) never keep a picture of an earlier save.
    TCanvas* canvas = bitmap->Canvas();
    canvas->Handle()->SelectClipRgn(nullptr);
    canvas->Handle()->FillRect(TRect{0, 0, bitmap->Width(), bitmap->Height()}, TLogBrush{BS_SOLID, clWhite});

    TModel* face = GetCD1() ? GetCD1() : FFaces.front();
    for (TModel* candidate : {GetCD1(), GetCD2(), GetJewelFront(), GetTrayCard()}) {
        if (candidate && !candidate->IsEmpty()) {
            face = candidate;
            break;
        }
    }
    face->Draw(*canvas, bitmap->Width(), bitmap->Height(), TMmPoint(0, 0), {.Selection = true});
}

// ---- Streaming ------------------------------------------------------------------

void TModelSet::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    filer.DefineProperty(
        "ObjectList", [this](TReader& r) { ReadObjectList(r); }, [this](TWriter& w) { WriteObjectList(w); }, true);
}

void TModelSet::WriteObjectList(TWriter& writer)
{
    for (TModel* face : FFaces)
        writer.WriteComponent(*face);
}

void TModelSet::ReadObjectList(TReader& reader)
{
    for (TModel* face : FFaces)
        reader.ReadComponent(face);
}

// ---- Design files -------------------------------------------------------------------

void TModelSet::SaveToFile(const AnsiString& path, TSaveCommit* commit)
{
    FFileName = path;
    TMemoryStream stream;
    try {
        WriteToStream(stream);
    } catch (const TWorkStopped&) {
        throw;
    } catch (...) {
        throw Exception(Translate("Could not allocate stream. Out of memory?"));
    }
    // The file is written aside, atomically; a stop before its last byte
    // leaves the file that was there.
    TAsideWork<void>([&](const std::stop_token& stop) { stream.SaveToFile(path, stop, commit); }).Take();
    SetModified(false);
}

namespace {
// Every picture of the set encodes aside, side by side, from the start of
// the save; what is not written when the set's section ends (a failed or
// stopped save) is given up.
class TPreparedPictures {
public:
    explicit TPreparedPictures(const TModelSet& set)
    {
        for (int f = 0; f < set.GetFaceCount(); ++f) {
            TModel* face = set.GetFace(f);
            FPictures.push_back(face->GetBackground());
            for (int c = 0; c < face->GetClipartCount(); ++c)
                FPictures.push_back(face->GetClipart(c));
        }
        for (TBackgroundObject* picture : FPictures)
            picture->PrepareBitmapData();
    }
    // Waits for every encoding; the bytes they made.
    int64_t Finish()
    {
        int64_t bytes = 0;
        for (TBackgroundObject* picture : FPictures)
            bytes += picture->FinishPreparedData();
        return bytes;
    }
    ~TPreparedPictures()
    {
        for (TBackgroundObject* picture : FPictures)
            picture->DropPreparedData();
    }
    TPreparedPictures(const TPreparedPictures&) = delete;
    TPreparedPictures& operator=(const TPreparedPictures&) = delete;

private:
    std::vector<TBackgroundObject*> FPictures;
};
}  // namespace

void TModelSet::WriteToStream(TStream& stream)
{
    // The pictures encode while the first two sections are made.
    TPreparedPictures pictures(*this);
    TDesignFile::WriteSection(stream, *GetCurrentVersion());
    RenderThumbnail();
    TDesignFile::WriteSection(stream, *FInfo);
    // The set's section is written into room for its pictures and the rest.
    ReachSaveStep(TSaveStep::Encodes);
    const int64_t room = pictures.Finish() + (int64_t(1) << 20);
    ReachSaveStep(TSaveStep::Compression);
    TDesignFile::WriteSection(stream, *this, room);
}

TLoadOutcome TModelSet::LoadFromFile(const AnsiString& path)
{
    // The file is opened once; the version section must be there in full
    // before anything else is read.
    // A file that cannot be opened says why (EFileError).
    const std::unique_ptr<TStream> file = TDesignFile::Open(path);
    std::vector<uint8_t> versionSection;
    try {
        versionSection = TDesignFile::ReadPackedSection(*file);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        InvalidDesignFile();
    }
    TVersion version;
    TDesignFile::ReadComponentFrom(versionSection, &version);
    if (!GetCurrentVersion()->IsCompatible(&version))
        return loIncompatible;

    // The label-set section carries a FileName of its own; a failed read
    // must not leave that one behind.
    const AnsiString formerFileName = FFileName;
    try {
        file->SetPosition(0);
        ReadFromStream(*file);
        FFileName = path;
        return loComplete;
    } catch (const std::bad_alloc&) {
        // Memory ran out: that is no damage of the file.
        FFileName = formerFileName;
        throw;
    } catch (...) {
        FFileName = formerFileName;
        // Both programs write the same version section, so a design of the
        // other one fails here as a damaged design does; what the file holds
        // tells them apart.
        return HoldsOtherEditionsDesign(*file, *FProfile) ? loForeign : loDamaged;
    }
}

void TModelSet::ReadFromStream(TStream& stream)
{
    // The pictures of one design share one memory budget.
    TPictureBudget pictures;
    TDesignFile::SkipSection(stream);
    TDesignFile::SkipSection(stream);
    TDesignFile::ReadComponentFrom(TDesignFile::ReadPackedSection(stream), this);
}
