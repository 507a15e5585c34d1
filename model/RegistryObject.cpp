/*
 * Reads and writes typed settings under a base key in a settings store. Floats are stored as the
 * eight little-endian bytes of a double. Booleans are read as 32-bit integers that count as true
 * when nonzero, and those integers may come back as numbers or as decimal text. Each read falls
 * back to the caller's default when the value is missing or of the wrong shape.
 */
#include "model/RegistryObject.h"
#include "platform/files/SettingsStore.h"
#include <QByteArray>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {
// A stored integer as the registry's 32-bit value; stores that keep text
// (INI files) hand integers back as their decimal digits.
std::optional<std::uint32_t> AsDword(const QVariant& value)
{
    qlonglong n = 0;
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        n = value.toLongLong(&ok);
        break;
    case QMetaType::QString:
        // Surrounding blanks are dropped, and text that is not a whole decimal number fails the
        // read.
        n = value.toString().trimmed().toLongLong(&ok, 10);
        break;
    default:
        return std::nullopt;
    }
    // The range admits both signed and unsigned 32-bit values; a negative one wraps, so -1 becomes
    // 0xFFFFFFFF.
    if (!ok || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return std::uint32_t(n);
}

std::optional<double> AsDouble(const QVariant& value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() != 8)
        return std::nullopt;
    std::uint64_t bits = 0;
    // Byte 0 is the lowest, matching DoubleBytes; an array of any other length is refused before
    // this point.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | std::uint8_t(bytes[i]);
    return std::bit_cast<double>(bits);
}

QByteArray DoubleBytes(double value)
{
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i, bits >>= 8)
        bytes[i] = char(bits & 0xFF);
    return bytes;
}

// Narrows to single precision; a value beyond its range becomes an infinity
// of the same sign, as the processor's conversion gives.
float Narrow(double value)
{
    // Casting an out-of-range double to float is undefined in C++, so saturation is done by hand;
    // 1e39 becomes positive infinity.
    if (std::isfinite(value) && std::fabs(value) > double(std::numeric_limits<float>::max()))
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return float(value);
}
}

TRegistryObject::TRegistryObject(AnsiString basePath, std::shared_ptr<TSettingsStore> store)
    : FBasePath(std::move(basePath)), FStore(std::move(store))
{}

float TRegistryObject::ReadFloat(const AnsiString& name, const AnsiString& subKey, float defaultValue) const
{
    if (auto value = FStore->Read(FBasePath + subKey, name))
        if (auto d = AsDouble(*value))
            return Narrow(*d);
    return defaultValue;
}

void TRegistryObject::WriteFloat(const AnsiString& name, const AnsiString& subKey, float value) const
{
    // A float widens to double exactly, so ReadFloat's narrowing returns the value written.
    FStore->Write(FBasePath + subKey, name, DoubleBytes(double(value)));
}

bool TRegistryObject::ReadBool(const AnsiString& name, const AnsiString& subKey, bool defaultValue) const
{
    if (auto value = FStore->Read(FBasePath + subKey, name))
        if (auto n = AsDword(*value))
            return *n != 0;
    return defaultValue;
}

bool TRegistryObject::ValueExists(const AnsiString& name, const AnsiString& subKey) const
{
    return FStore->Read(FBasePath + subKey, name).has_value();
}
