/*
 * Keeps the design file's thumbnail as one owned bitmap and tells the component streamer how to
 * store it. The class table publishes the bitmap as a sub-object whose binary "Data" goes through
 * the bitmap's own ReadData and WriteData. DefineProperties adds a custom property that writes and
 * reads nothing.
 */
#include "model/ModelSetInfo.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/Filer.h"
#include "platform/streams/PropertyTable.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Writer.h"

TModelSetInfo::TModelSetInfo(TComponent* owner) : TComponent(owner), FBitmap(std::make_unique<TBitmap>()) {}

TModelSetInfo::~TModelSetInfo() = default;

const TPropertyTable& TModelSetInfo::ClassTable()
{
    static const TPropertyTable table =
        TPropertyTable("TModelSetInfo", &TComponent::ClassTable())
            .SubObject<TModelSetInfo>("Bitmap", [](TModelSetInfo& info, TFiler& filer) {
                TBitmap* bitmap = info.GetBitmap();
                // The last argument lets the writer store "Data" only for a non-empty bitmap, so a
                // thumbnail never rendered leaves it out.
                filer.DefineBinaryProperty(
                    "Data", [bitmap](TStream& in) { bitmap->ReadData(in); },
                    [bitmap](TStream& out) { bitmap->WriteData(out); }, !bitmap->Empty());
            });
    return table;
}

void TModelSetInfo::SetBitmap(const TBitmap* bitmap)
{
    // A null source clears the holder to 0 x 0, which empties it, so "Data" is no longer written.
    if (bitmap)
        FBitmap->Assign(*bitmap);
    else
        FBitmap->SetSize(0, 0);
}

void TModelSetInfo::DefineProperties(TFiler& filer)
{
    filer.DefineProperty(
        "FBitmap", [this](TReader& r) { ReadEmptyData(r); }, [this](TWriter& w) { WriteEmptyData(w); }, true);
}

void TModelSetInfo::Loaded()
{
    TComponent::Loaded();
}

void TModelSetInfo::WriteEmptyData(TWriter&) {}

void TModelSetInfo::ReadEmptyData(TReader&) {}
