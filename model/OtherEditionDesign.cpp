#include "model/OtherEditionDesign.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/DesignFile.h"
#include "model/LabelSetProfile.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TemplateCD.h"
#include "model/TemplateCDCase.h"
#include "model/TemplateCDSpine.h"
#include "model/TemplateJewelFront.h"
#include "model/TemplateTrayCard.h"
#include "model/TextObject.h"
#include "model/Zlib.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PngCodec.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace {

// Ends a check: the section is not a sound design of the edition.
struct TNotSound {};

// Counts what is written to it and keeps nothing: a section is checked to
// inflate whole, within its limit, before its bytes are held, so a section
// that inflates without end (a damaged or hostile file) takes no memory
// here.
class TCountingSink : public TStream {
public:
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void*, int64_t count) override
    {
        FSize += std::max<int64_t>(count, 0);
        return count;
    }
    int64_t Seek(int64_t, TSeekOrigin) override { return FSize; }

private:
    int64_t FSize = 0;
};

// The section's zlib stream inflated into plain; false unless the stream
// is whole, its check sum right, within the section's limit.
bool InflateWhole(const std::vector<uint8_t>& packed, TStream& plain)
{
    TMemoryStream source(packed);
    TZlib zlib;
    zlib.SetOutputLimit(TDesignFile::SectionOutputLimit(int64_t(packed.size())));
    return zlib.Decompress(source, plain) == 0;
}

void Require(bool condition)
{
    if (!condition)
        throw TNotSound();
}

const TPropertyTable& TemplateTable(TFaceKind kind)
{
    switch (kind) {
    case TFaceKind::CD:
        return TTemplateCD::ClassTable();
    case TFaceKind::CDSpine:
        return TTemplateCDSpine::ClassTable();
    case TFaceKind::CDCase:
        return TTemplateCDCase::ClassTable();
    case TFaceKind::JewelFront:
        return TTemplateJewelFront::ClassTable();
    case TFaceKind::TrayCard:
        return TTemplateTrayCard::ClassTable();
    }
    throw TNotSound();
}

bool StartsWith(const std::vector<uint8_t>& data, std::initializer_list<uint8_t> signature)
{
    return data.size() >= signature.size() && std::equal(signature.begin(), signature.end(), data.begin());
}

// A picture of a design of the edition: no data (no picture), or a whole
// picture in the format given.
void CheckPicture(const std::vector<uint8_t>& data, TClipartCodec codec)
{
    if (data.empty())
        return;
    if (codec == TClipartCodec::Jpeg) {
        Require(StartsWith(data, {0xFF, 0xD8}));
        Require(!TJpegCodec::Decode(data).isNull());
    } else {
        Require(StartsWith(data, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}));
        Require(!TPngCodec::Decode(data).isNull());
    }
}

// Walks a label-set section as the edition's reader would read it, without
// making any object: the component stream's layout with the custom data of
// the set, its faces, pictures and texts.
class TSectionCheck {
public:
    TSectionCheck(TStream& stream, const TLabelSetProfile& edition)
        : FStream(stream), FReader(stream), FEdition(edition)
    {}

    void Run()
    {
        char signature[sizeof FilerSignature];
        FReader.Read(signature, sizeof signature);
        Require(std::memcmp(signature, FilerSignature, sizeof signature) == 0);
        BeginComponent(TModelSet::ClassTable());
        size_t faces = 0;
        bool listed = false;
        Properties(TModelSet::ClassTable(), [&](const AnsiString& name) {
            if (listed || !SameText(name, "ObjectList"))
                return false;
            listed = true;
            // The faces follow one another up to the end of the set's properties.
            while (FReader.NextValue() != vaNull) {
                Require(faces < FEdition.Faces.size());
                Face(FEdition.Faces[faces++].Kind);
            }
            return true;
        });
        Require(listed && faces == FEdition.Faces.size());
        EndComponent();
        Require(FStream.Remaining() == 0);
    }

private:
    // The component's prefix, class name (that of the table) and name.
    void BeginComponent(const TPropertyTable& table)
    {
        if (uint8_t(FReader.NextValue()) >= 0xF0 && (uint8_t(FReader.ReadValue()) & 2))
            FReader.ReadInteger();
        Require(SameText(FReader.ReadStr(), table.ClassName()));
        FReader.ReadStr();
    }

    // No class of a design has children.
    void EndComponent() { Require(FReader.EndOfList()); }

    // The properties up to the end of the list: published ones of the table
    // (but for those refused), each with one value of a kind the document
    // classes write, and custom ones, whose data custom reads (false: the
    // class has no such property).
    void Properties(const TPropertyTable& table, const std::function<bool(const AnsiString&)>& custom,
                    std::initializer_list<const char*> refused = {})
    {
        while (!FReader.EndOfList()) {
            const AnsiString name = FReader.ReadStr();
            Require(std::none_of(refused.begin(), refused.end(), [&](const char* r) { return SameText(name, r); }));
            if (const TPropInfo* prop = table.Find(name)) {
                Require(prop->Kind != TPropKind::SubObject);
                Value();
            } else {
                Require(custom(name));
            }
        }
    }

    void Value()
    {
        switch (FReader.NextValue()) {
        case vaInt8:
        case vaInt16:
        case vaInt32:
            FReader.ReadInteger();
            return;
        case vaExtended:
            FReader.ReadFloat();
            return;
        case vaString:
        case vaLString:
            FReader.ReadString();
            return;
        case vaIdent:
            FReader.ReadIdent();
            return;
        case vaFalse:
        case vaTrue:
            FReader.ReadValue();
            return;
        default:
            throw TNotSound();
        }
    }

    // A face: its template, its background, its cliparts and its texts.
    void Face(TFaceKind kind)
    {
        BeginComponent(TModel::ClassTable());
        bool listed = false;
        Properties(TModel::ClassTable(), [&](const AnsiString& name) {
            if (listed || !SameText(name, "ObjectList"))
                return false;
            listed = true;
            const TPropertyTable& layout = TemplateTable(kind);
            BeginComponent(layout);
            Properties(layout, [](const AnsiString&) { return false; });
            EndComponent();
            Picture(TBackgroundObject::ClassTable(), TClipartCodec::Jpeg);
            FReader.ReadListBegin();
            while (!FReader.EndOfList())
                Picture(TClipartObject::ClassTable(), FEdition.Rules->ClipartCodec);
            FReader.ReadListBegin();
            while (!FReader.EndOfList())
                Text();
            return true;
        });
        Require(listed);
        EndComponent();
    }

    void Picture(const TPropertyTable& table, TClipartCodec codec)
    {
        BeginComponent(table);
        bool pictured = false;
        Properties(table, [&](const AnsiString& name) {
            if (pictured || !SameText(name, "Bitmap"))
                return false;
            pictured = true;
            CheckPicture(FReader.ReadBinary(), codec);
            return true;
        });
        EndComponent();
    }

    // A text: the edition's text properties, "FLeft" (no data) and its
    // lines with the four style flags.
    void Text()
    {
        const TPropertyTable& table = TTextObject::ClassTable();
        BeginComponent(table);
        bool lines = false, left = false;
        auto custom = [&](const AnsiString& name) {
            if (!left && SameText(name, "FLeft"))
                return left = true;
            if (lines || !SameText(name, "ObjectList"))
                return false;
            lines = true;
            FReader.ReadListBegin();
            while (!FReader.EndOfList())
                FReader.ReadString();
            for (int style = 0; style < 4; ++style) {
                const TValueType flag = FReader.ReadValue();
                Require(flag == vaFalse || flag == vaTrue);
            }
            return true;
        };
        if (FEdition.Rules->CircleTexts)
            Properties(table, custom);
        else
            Properties(table, custom, {"CircleText", "CircleTextStartAngle", "CircleTextOutward"});
        EndComponent();
    }

    TStream& FStream;
    TReader FReader;
    const TLabelSetProfile& FEdition;
};

}  // namespace

bool IsSoundDesignOf(std::vector<uint8_t> section, const TLabelSetProfile& edition)
{
    try {
        TMemoryStream stream(std::move(section));
        TSectionCheck(stream, edition).Run();
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return false;
    }
}

bool HoldsOtherEditionsDesign(TStream& file, const TLabelSetProfile& own)
{
    const TLabelSetProfile* other = own.OtherEdition();
    if (!other)
        return false;
    TMemoryStream plain;
    try {
        file.SetPosition(0);
        TDesignFile::SkipSection(file);
        TDesignFile::SkipSection(file);
        const std::vector<uint8_t> packed = TDesignFile::ReadPackedSection(file);
        // Only a whole zlib stream, its check sum right, was written so;
        // it is held only once it is known to be one.
        TCountingSink sink;
        if (!InflateWhole(packed, sink) || !InflateWhole(packed, plain))
            return false;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return false;
    }
    return IsSoundDesignOf(std::move(plain.Bytes()), *other);
}
