/*
 * Registers the FileName property and the binary "FStream" property, whose writer and reader are
 * WriteData and ReadData; file loads and saves go through the TMemoryStream member.
 */
#include "components/StreamComponent.h"
#include "platform/Exception.h"
#include "platform/streams/Filer.h"
#include "platform/streams/PropertyTable.h"
#include <climits>

TStreamComponent::TStreamComponent(TComponent* owner) : TComponent(owner) {}

const TPropertyTable& TStreamComponent::ClassTable()
{
    // Built once on first call, chained to TComponent's table.
    static const TPropertyTable table =
        TPropertyTable("TStreamComponent", &TComponent::ClassTable())
            .String("FileName", &TStreamComponent::GetFileName, &TStreamComponent::SetFileName);
    return table;
}

void TStreamComponent::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "FStream", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, true);
}

void TStreamComponent::SetFileName(const AnsiString& name)
{
    LoadFromFile(name);
    FFileName = name;
}

void TStreamComponent::LoadFromFile(const AnsiString& name)
{
    if (IsLoading())
        return;
    // Cleared first, so an empty name leaves no bytes.
    FStream.Clear();
    if (!name.empty())
        FStream.LoadFromFile(name);
}

void TStreamComponent::SaveToFile(const AnsiString& name)
{
    FStream.SetPosition(0);
    FStream.SaveToFile(name);
}

void TStreamComponent::WriteData(TStream& stream)
{
    const int64_t size = FStream.Size();
    // The count is read back as signed, and a negative count is rejected, so larger sizes cannot
    // be written.
    if (size > INT32_MAX)
        throw Exception("Stream write error");
    const uint32_t n = uint32_t(size);
    // Byte by byte, so the count is little-endian whatever the host order.
    const uint8_t count[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    stream.WriteBuffer(count, 4);
    if (size > 0)
        stream.WriteBuffer(FStream.Memory(), size);
}

void TStreamComponent::ReadData(TStream& stream)
{
    uint8_t count[4];
    stream.ReadBuffer(count, 4);
    const int32_t n =
        int32_t(uint32_t(count[0]) | uint32_t(count[1]) << 8 | uint32_t(count[2]) << 16 | uint32_t(count[3]) << 24);
    // The count comes from outside: check it before anything is allocated.
    if (n < 0 || n > stream.Remaining())
        throw Exception("Stream read error");
    // Read into a separate buffer, so a failing read leaves FStream as it was.
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    if (n > 0)
        stream.ReadBuffer(bytes.data(), n);
    FStream.Clear();
    FStream.Bytes() = std::move(bytes);
    FStream.Seek(0, TSeekOrigin::soEnd);
}
