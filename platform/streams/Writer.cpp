/*
 * Encodes components into the format the reader decodes. WriteRootComponent writes the signature;
 * WriteComponent then writes class name, name, each published property that differs from its
 * default, the component's custom properties and two Null tags. The value writers pick the tag and
 * a little-endian payload, integers taking the smallest size. FPropPath holds a prefix such as
 * "Font." while a sub-object's properties are defined, is saved and restored around components and
 * sub-objects, and turns custom property names into dotted names. Binary properties get a
 * placeholder length that is patched once the data is in, so the stream must be seekable.
 */
#include "platform/streams/Writer.h"
#include "platform/drawing/ColorIdent.h"
#include "platform/streams/Component.h"
#include "platform/Exception.h"
#include "platform/streams/ExtendedFloat.h"
#include "platform/streams/Stream.h"

TWriter::TWriter(TStream& stream) : FStream(stream) {}

void TWriter::Write(const void* data, int64_t size)
{
    FStream.WriteBuffer(data, size);
}

void TWriter::WriteValue(TValueType value)
{
    const uint8_t b = value;
    Write(&b, 1);
}

void TWriter::WriteStr(const AnsiString& value)
{
    // Names longer than 255 bytes are cut to their first 255, since the length must fit in one
    // byte.
    const uint8_t len = uint8_t(value.size() > 255 ? 255 : value.size());
    Write(&len, 1);
    Write(value.data(), len);
}

void TWriter::WriteInteger(int32_t value)
{
    uint8_t buf[4];
    // The smallest form that holds the value: 100 takes vaInt8 and one byte, 1000 takes vaInt16
    // and E8 03, 70000 takes vaInt32 and four bytes.
    if (value >= -128 && value <= 127) {
        WriteValue(vaInt8);
        buf[0] = uint8_t(value);
        Write(buf, 1);
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(vaInt16);
        const uint16_t v = uint16_t(value);
        buf[0] = uint8_t(v);
        buf[1] = uint8_t(v >> 8);
        Write(buf, 2);
    } else {
        WriteValue(vaInt32);
        const uint32_t v = uint32_t(value);
        for (int i = 0; i < 4; ++i)
            buf[i] = uint8_t(v >> (8 * i));
        Write(buf, 4);
    }
}

void TWriter::WriteFloat(double value)
{
    uint8_t ext[10];
    // Always written as Extended, even for whole numbers; ReadFloat accepts integer tags as well.
    DoubleToExtended(value, ext);
    WriteValue(vaExtended);
    Write(ext, 10);
}

void TWriter::WriteString(const AnsiString& value)
{
    // Up to 255 bytes take the short String form; longer text takes LString with a four-byte
    // little-endian length, so 300 bytes give 2C 01 00 00.
    if (value.size() <= 255) {
        WriteValue(vaString);
        WriteStr(value);
    } else {
        if (value.size() > 0xFFFFFFFFu)
            throw Exception("String too long for a stream");
        WriteValue(vaLString);
        const uint32_t len = uint32_t(value.size());
        uint8_t buf[4];
        for (int i = 0; i < 4; ++i)
            buf[i] = uint8_t(len >> (8 * i));
        Write(buf, 4);
        Write(value.data(), int64_t(len));
    }
}

void TWriter::WriteIdent(const AnsiString& value)
{
    WriteValue(vaIdent);
    WriteStr(value);
}

void TWriter::WriteBinary(const void* data, uint32_t size)
{
    WriteValue(vaBinary);
    uint8_t buf[4];
    for (int i = 0; i < 4; ++i)
        buf[i] = uint8_t(size >> (8 * i));
    Write(buf, 4);
    Write(data, size);
}

void TWriter::WriteRootComponent(TComponent& root)
{
    Write(FilerSignature, 4);
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponent& component)
{
    const AnsiString savedPath = FPropPath;
    // Cleared so a component written from inside a sub-object's custom property does not inherit
    // that prefix.
    FPropPath.clear();
    WriteStr(component.ClassName());
    WriteStr(component.Name);
    WriteProperties(component);
    WriteListEnd();  // end of the properties
    WriteListEnd();  // no children
    FPropPath = savedPath;
}

void TWriter::WriteProperties(TComponent& component)
{
    for (const TPropInfo* prop : component.GetPropertyTable().AllProperties())
        WriteProperty(component, *prop);
    // Published properties come first, then the custom ones, each preceded by its name.
    component.DefineProperties(*this);
}

void TWriter::WriteProperty(TComponent& component, const TPropInfo& prop)
{
    switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Color:
    case TPropKind::Char:
    case TPropKind::Enum:
    case TPropKind::Boolean: {
        const int32_t v = prop.GetOrd(component);
        // Skipped when equal to the default, so reading leaves such a property at whatever value
        // the component already holds.
        if (v == prop.OrdDefault)
            return;
        WriteStr(prop.Name);
        AnsiString ident;
        // A color with a known identifier is written as that identifier, any other as a number;
        // ReadPublished accepts both.
        if (prop.Kind == TPropKind::Color && ColorToIdent(v, ident))
            WriteIdent(ident);
        else if (prop.Kind == TPropKind::Char) {
            // Only the low byte is kept, written as a one-character string.
            const char c = char(uint8_t(v));
            WriteString(AnsiString(1, c));
        } else if (prop.Kind == TPropKind::Enum) {
            if (v < 0 || size_t(v) >= prop.EnumNames.size())
                throw Exception("Invalid property value for " + prop.Name);
            WriteIdent(prop.EnumNames[size_t(v)]);
        } else if (prop.Kind == TPropKind::Boolean)
            WriteBoolean(v != 0);
        else
            WriteInteger(v);
        return;
    }
    case TPropKind::Float: {
        const double v = prop.GetFloat(component);
        // 0.0 and -0.0 compare equal here, so both are left out.
        if (v == 0.0)
            return;
        WriteStr(prop.Name);
        WriteFloat(v);
        return;
    }
    case TPropKind::String: {
        const AnsiString v = prop.GetString(component);
        if (v.empty())
            return;
        WriteStr(prop.Name);
        WriteString(v);
        return;
    }
    case TPropKind::SubObject: {
        const AnsiString saved = FPropPath;
        // Prefixes accumulate, so a sub-object Font gives names like "Font.Size".
        FPropPath = saved + prop.Name + ".";
        prop.DefineSubProperties(component, *this);
        FPropPath = saved;
        return;
    }
    }
}

void TWriter::DefineProperty(const AnsiString& name, const TReaderProc&, const TWriterProc& writeData, bool hasData)
{
    // Without data nothing is written, not even the name.
    if (!hasData)
        return;
    // The prefix lets ReadProperty route the name through the sub-object by splitting at its first
    // dot.
    WriteStr(FPropPath + name);
    if (writeData)
        writeData(*this);
}

void TWriter::DefineBinaryProperty(const AnsiString& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData)
{
    if (!hasData)
        return;
    WriteStr(FPropPath + name);
    WriteValue(vaBinary);
    // The length is written first as 0 and filled in once the data is there.
    const int64_t lengthPos = FStream.Position();
    const uint8_t zero[4] = {0, 0, 0, 0};
    Write(zero, 4);
    const int64_t start = FStream.Position();
    if (writeData)
        writeData(FStream);
    const int64_t end = FStream.Position();
    const int64_t len = end - start;
    // A length that does not fit the four-byte field throws.
    if (len < 0 || len > int64_t(0xFFFFFFFFu))
        throw Exception("Binary property " + name + " too large");
    uint8_t buf[4];
    for (int i = 0; i < 4; ++i)
        buf[i] = uint8_t(uint32_t(len) >> (8 * i));
    // Seeks back to patch the length, then returns to the end so later writes follow the data.
    FStream.SetPosition(lengthPos);
    Write(buf, 4);
    FStream.SetPosition(end);
}

void WriteComponent(TStream& stream, TComponent& root)
{
    // A new writer starts with an empty property path.
    TWriter writer(stream);
    writer.WriteRootComponent(root);
}
