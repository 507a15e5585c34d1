/*
 * Gives two test components their property tables and custom streaming, and registers them by
 * class name so that a reader can create them. TStreamSample's table covers the published kinds
 * plus a sub-object. Its DefineProperties adds a property with no value, a binary blob and a
 * custom property that holds lists of strings and nested TStreamItem components.
 * RegisterStreamTestClasses must run before a stream naming these classes is read.
 */
#include "tests/support/StreamTestClasses.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Filer.h"
#include "platform/streams/PropertyTable.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"

const TPropertyTable& TStreamItem::ClassTable()
{
    // Built once on the first call and chained to TComponent's table as its parent.
    static const TPropertyTable table = TPropertyTable("TStreamItem", &TComponent::ClassTable())
                                            .Integer("Count", &TStreamItem::GetCount, &TStreamItem::SetCount);
    return table;
}

const TPropertyTable& TStreamSample::ClassTable()
{
    static const TPropertyTable table =
        TPropertyTable("TStreamSample", &TComponent::ClassTable())
            .Integer("Number", &TStreamSample::GetNumber, &TStreamSample::SetNumber)
            .Color("Color", &TStreamSample::GetColor, &TStreamSample::SetColor)
            .Float("Value", &TStreamSample::GetValue, &TStreamSample::SetValue)
            .String("Text", &TStreamSample::GetText, &TStreamSample::SetText)
            .Char("Charset", &TStreamSample::GetCharset, &TStreamSample::SetCharset)
            .Enum("Alignment", &TStreamSample::GetAlignment, &TStreamSample::SetAlignment,
                  {"taLeftJustify", "taRightJustify", "taCenter"})
            .Boolean("Transparent", &TStreamSample::GetTransparent, &TStreamSample::SetTransparent, true)
            .SubObject<TStreamSample>("Picture", [](TStreamSample& s, TFiler& f) {
                // The last argument ties writing to a non-empty Picture, so an empty one leaves no
                // Data in the stream.
                f.DefineBinaryProperty(
                    "Data",
                    [&s](TStream& in) {
                        // The binary property's stream holds exactly its bytes, so its size is the
                        // byte count.
                        s.Picture.resize(size_t(in.Size()));
                        in.ReadBuffer(s.Picture.data(), in.Size());
                    },
                    [&s](TStream& out) { out.WriteBuffer(s.Picture.data(), int64_t(s.Picture.size())); },
                    !s.Picture.empty());
            });
    return table;
}

void TStreamSample::DefineProperties(TFiler& filer)
{
    // Declared with neither reader nor writer, so it carries a name but no value.
    filer.DefineProperty("FLeft", nullptr, nullptr, true);
    filer.DefineBinaryProperty(
        "Blob",
        [this](TStream& in) {
            Blob.resize(size_t(in.Size()));
            in.ReadBuffer(Blob.data(), in.Size());
        },
        [this](TStream& out) { out.WriteBuffer(Blob.data(), int64_t(Blob.size())); }, true);
    filer.DefineProperty(
        "ObjectList",
        [this](TReader& r) {
            // The reader must mirror the writer: a list of strings, then a list of components,
            // then the boolean.
            r.ReadListBegin();
            while (!r.EndOfList())
                Lines.push_back(r.ReadString());
            // The second list holds the nested items.
            r.ReadListBegin();
            while (!r.EndOfList()) {
                // Created with this as owner, so the item belongs to the sample as a component.
                TComponent* c = r.ReadComponent(nullptr, this);
                auto* item = dynamic_cast<TStreamItem*>(c);
                // A component of any other class is deleted and the read fails, so Items holds
                // only TStreamItem objects.
                if (!item) {
                    delete c;
                    throw Exception("Invalid file format");
                }
                Items.push_back(item);
            }
            Bold = r.ReadBoolean();
        },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (const AnsiString& line : Lines)
                w.WriteString(line);
            w.WriteListEnd();
            w.WriteListBegin();
            for (TStreamItem* item : Items)
                w.WriteComponent(*item);
            w.WriteListEnd();
            w.WriteBoolean(Bold);
        },
        true);
}

void TStreamSample::Loaded()
{
    // The base Loaded runs first; the counter lets tests check how many times loading finished.
    TComponent::Loaded();
    ++LoadedCalls;
}

namespace {
TComponent* CreateItem(TComponent* owner)
{
    return new TStreamItem(owner);
}
TComponent* CreateSample(TComponent* owner)
{
    return new TStreamSample(owner);
}
// These names must match the table class names so the registry can map a class name in the stream
// to its creator.
const TComponentClass ItemClass{"TStreamItem", &CreateItem};
const TComponentClass SampleClass{"TStreamSample", &CreateSample};
}

void RegisterStreamTestClasses()
{
    RegisterClass(ItemClass);
    RegisterClass(SampleClass);
}
