/*
 * Decodes a tagged binary component stream into components. ReadRootComponent checks the
 * signature; ReadComponent then reads a class name, a name and a Null-terminated property list.
 * Each property goes by name either to ReadPublished for table properties, or to the component's
 * DefineProperties, whose DefineProperty calls compare it with FPropName and set FPropFound. The
 * value readers each consume one tag byte and its payload, and every byte read passes through
 * Need, which checks it against the stream's remaining bytes. Each component read is recorded in
 * FLoaded with a liveness token, and FinishLoading runs once per root to call Loaded or clear the
 * loading state, while FDepth bounds recursion through nested reads.
 */
#include "platform/streams/Reader.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/drawing/ColorIdent.h"
#include "platform/streams/Component.h"
#include "platform/Exception.h"
#include "platform/streams/ExtendedFloat.h"
#include "platform/streams/Stream.h"
#include <cstring>

namespace {
[[noreturn]] void InvalidStream()
{
    throw Exception("Invalid stream format");
}

[[noreturn]] void InvalidValue(const AnsiString& prop)
{
    throw Exception("Invalid property value: " + prop);
}

// Assembles four bytes little-endian: 01 02 00 00 gives 0x201, that is 513.
uint32_t GetLE32(const uint8_t* b)
{
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

// Keeps the nesting depth for the span of one component read.
class TDepthGuard {
public:
    // Depths 1 through MaxNesting pass; entering a 65th level raises the count to 65, and the
    // count is undone here because a constructor that throws never reaches the destructor.
    explicit TDepthGuard(int& depth) : FDepth(depth)
    {
        if (++FDepth > TReader::MaxNesting) {
            --FDepth;
            throw Exception("Components nested too deeply");
        }
    }
    ~TDepthGuard() { --FDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    int& FDepth;
};
}

TReader::TReader(TStream& stream) : FStream(stream) {}

void TReader::Need(int64_t count)
{
    // A negative count fails too, and since Remaining is clamped at zero, a position past the end
    // allows no read at all.
    if (count < 0 || count > FStream.Remaining())
        throw Exception("Stream read error");
}

void TReader::Read(void* buffer, int64_t count)
{
    Need(count);
    FStream.ReadBuffer(buffer, count);
}

TValueType TReader::ReadValue()
{
    uint8_t b;
    Read(&b, 1);
    return TValueType(b);
}

TValueType TReader::NextValue()
{
    // The tag goes through Read, so peeking at the end of the stream throws instead of returning a
    // value; the seek back leaves the position where it was.
    const TValueType v = ReadValue();
    FStream.Seek(-1, TSeekOrigin::soCurrent);
    return v;
}

bool TReader::EndOfList()
{
    if (NextValue() != vaNull)
        return false;
    // Only a Null is consumed; any other tag stays for the caller to read.
    ReadValue();
    return true;
}

void TReader::ReadListBegin()
{
    if (ReadValue() != vaList)
        InvalidStream();
}

void TReader::ReadListEnd()
{
    if (ReadValue() != vaNull)
        InvalidStream();
}

AnsiString TReader::ReadStr()
{
    uint8_t len;
    Read(&len, 1);
    // The length is one byte, so a short string holds at most 255 characters; Read checks that
    // they remain before copying.
    AnsiString s(len, '\0');
    Read(s.data(), len);
    return s;
}

int32_t TReader::ReadInteger()
{
    uint8_t b[4];
    switch (ReadValue()) {
    case vaInt8:
        Read(b, 1);
        return int8_t(b[0]);
    case vaInt16:
        Read(b, 2);
        // Two bytes little-endian, sign-extended through int16_t: 00 80 gives -32768 and FF 7F
        // gives 32767.
        return int16_t(uint16_t(b[0] | (b[1] << 8)));
    case vaInt32:
        Read(b, 4);
        return int32_t(GetLE32(b));
    default:
        // InvalidStream never returns, so no value is needed after the switch.
        InvalidStream();
    }
}

double TReader::ReadFloat()
{
    // The Extended tag is only peeked, so an integer tag reaches ReadInteger still unread.
    if (NextValue() == vaExtended) {
        ReadValue();
        uint8_t ext[10];
        Read(ext, 10);
        return ExtendedToDouble(ext);
    }
    return double(ReadInteger());
}

AnsiString TReader::ReadString()
{
    switch (ReadValue()) {
    case vaString: {
        uint8_t len;
        Read(&len, 1);
        AnsiString s(len, '\0');
        Read(s.data(), len);
        return s;
    }
    case vaLString: {
        uint8_t b[4];
        Read(b, 4);
        const uint32_t len = GetLE32(b);
        // The 32-bit length is checked against the bytes left before the string is sized, so a
        // length beyond the end throws before anything is allocated.
        Need(len);
        AnsiString s(len, '\0');
        Read(s.data(), len);
        return s;
    }
    default:
        InvalidStream();
    }
}

AnsiString TReader::ReadIdent()
{
    if (ReadValue() != vaIdent)
        InvalidStream();
    return ReadStr();
}

bool TReader::ReadBoolean()
{
    // Any other tag, False or one of another kind, gives false; the byte is consumed either way.
    return ReadValue() == vaTrue;
}

std::vector<uint8_t> TReader::ReadBinary()
{
    if (ReadValue() != vaBinary)
        InvalidStream();
    uint8_t b[4];
    Read(b, 4);
    const uint32_t len = GetLE32(b);
    Need(len);
    std::vector<uint8_t> data(len);
    Read(data.data(), len);
    return data;
}

TComponent* TReader::ReadRootComponent(TComponent* instance, TComponent* owner)
{
    char sig[4];
    Read(sig, 4);
    if (std::memcmp(sig, FilerSignature, 4) != 0)
        InvalidStream();
    // Cleared for each root read, so FinishLoading sees only the components of this read.
    FLoaded.clear();
    TComponent* result = nullptr;
    try {
        result = ReadComponent(instance, owner);
    } catch (...) {
        FinishLoading(false);
        throw;
    }
    FinishLoading(true);
    return result;
}

void TReader::FinishLoading(bool success)
{
    std::vector<TLoadedEntry> loaded;
    // Swapping the list out first leaves FLoaded empty before any component is called.
    loaded.swap(FLoaded);
    for (TLoadedEntry& e : loaded) {
        // An expired token means the component was destroyed, for instance a created one freed
        // when the read failed, so its pointer is not touched.
        if (e.Alive.expired())
            continue;
        if (success)
            e.Component->Loaded();
        else
            e.Component->SetLoading(false);
    }
}

TComponent* TReader::ReadComponent(TComponent* instance, TComponent* owner)
{
    // Held for the whole function, so the depth drops again on return or on any exception.
    TDepthGuard depth(FDepth);
    // Optional prefix: flags in the low nibble, 2 = a child position follows.
    if (uint8_t(NextValue()) >= 0xF0) {
        const uint8_t flags = uint8_t(ReadValue()) & 0x0F;
        if (flags & 2)
            ReadInteger();
    }
    // An empty class name is rejected even when instance is given and the name would otherwise be
    // ignored.
    const AnsiString className = ReadStr();
    if (className.empty())
        InvalidStream();
    const AnsiString name = ReadStr();

    // Owns a component created here until it is fully read, so an exception while its properties
    // are read deletes it.
    std::unique_ptr<TComponent> created;
    if (!instance) {
        const TComponentClass* cls = FindClass(className);
        if (!cls || !cls->Create)
            throw EUnknownStreamContent("Class " + className + " not found");
        created.reset(cls->Create(owner));
        if (!created)
            throw EUnknownStreamContent("Class " + className + " not found");
        // Only a created component gets the stream's name; an existing instance keeps its own,
        // though the name is still consumed.
        created->Name = name;
        instance = created.get();
    }
    // Marked loading and recorded before any property is read, so setters see IsLoading and
    // FinishLoading reaches the component even if a later property fails.
    instance->SetLoading(true);
    FLoaded.push_back({instance, instance->Liveness()});

    // A custom property reader may read a nested component through ReadComponent, whose
    // ReadProperty calls overwrite this search state; restoring it lets the outer ReadProperty
    // still test its own FPropFound.
    const AnsiString savedName = FPropName, savedPath = FPropPath;
    const bool savedFound = FPropFound;
    while (!EndOfList())
        ReadProperty(*instance);
    // The first Null ends the properties; the child list must then be empty, that is, a second
    // Null at once.
    if (!EndOfList())
        throw Exception("Child components are not supported");
    FPropName = savedName;
    FPropPath = savedPath;
    FPropFound = savedFound;
    // A created component passes here to the owner or caller; an existing instance is returned as
    // given.
    return created ? created.release() : instance;
}

void TReader::ReadProperty(TComponent& component)
{
    const AnsiString name = ReadStr();
    const TPropertyTable& table = component.GetPropertyTable();
    // A dotted name addresses a sub-object: for "Font.Size" the lookup is "Font", which must be of
    // SubObject kind, FPropPath becomes "Font." and FPropName "Size".
    const size_t dot = name.find('.');
    if (dot != AnsiString::npos) {
        const TPropInfo* prop = table.Find(name.substr(0, dot));
        if (!prop || prop->Kind != TPropKind::SubObject)
            throw EUnknownStreamContent("Property " + name + " does not exist");
        FPropPath = prop->Name + ".";
        FPropName = name.substr(dot + 1);
        FPropFound = false;
        // FPropFound is set only by this reader's DefineProperty or DefineBinaryProperty when a
        // definition matches FPropName.
        prop->DefineSubProperties(component, *this);
    } else if (const TPropInfo* prop = table.Find(name)) {
        ReadPublished(component, *prop);
        // A table property needs no search, so it returns before the FPropFound check.
        return;
    } else {
        FPropPath.clear();
        FPropName = name;
        FPropFound = false;
        // A name unknown to the table is offered to the component's custom properties, which must
        // consume its value.
        component.DefineProperties(*this);
    }
    // Nothing matched, so the value's bytes are still unread and the stream cannot go on; the read
    // stops here.
    if (!FPropFound)
        throw EUnknownStreamContent("Property " + name + " does not exist");
}

void TReader::ReadPublished(TComponent& component, const TPropInfo& prop)
{
    switch (prop.Kind) {
    case TPropKind::Integer:
        prop.SetOrd(component, ReadInteger());
        return;
    case TPropKind::Color: {
        // A color may be written as an identifier or as a number, and both forms are accepted.
        if (NextValue() == vaIdent) {
            TColor color;
            if (!IdentToColor(ReadIdent(), color))
                InvalidValue(prop.Name);
            prop.SetOrd(component, color);
        } else
            prop.SetOrd(component, ReadInteger());
        return;
    }
    case TPropKind::Float:
        prop.SetFloat(component, ReadFloat());
        return;
    case TPropKind::String:
        prop.SetString(component, ReadString());
        return;
    case TPropKind::Char: {
        // Only the short String tag with exactly one byte is accepted, and its unsigned value
        // becomes the ordinal: the byte 0xE9 stores 233.
        if (NextValue() != vaString)
            InvalidValue(prop.Name);
        const AnsiString s = ReadString();
        if (s.size() != 1)
            InvalidValue(prop.Name);
        prop.SetOrd(component, int32_t(uint8_t(s[0])));
        return;
    }
    case TPropKind::Enum: {
        if (NextValue() != vaIdent)
            InvalidValue(prop.Name);
        const AnsiString ident = ReadIdent();
        // Identifiers match case-insensitively and the index in EnumNames is the stored ordinal,
        // so a match on the second name stores 1.
        for (size_t i = 0; i < prop.EnumNames.size(); ++i)
            if (SameText(ident, prop.EnumNames[i])) {
                prop.SetOrd(component, int32_t(i));
                return;
            }
        InvalidValue(prop.Name);
    }
    case TPropKind::Boolean: {
        // The True and False tags are accepted, as are the identifiers true and false in any case;
        // anything else is an invalid value.
        const TValueType v = ReadValue();
        bool value;
        if (v == vaFalse || v == vaTrue)
            value = v == vaTrue;
        else if (v == vaIdent) {
            const AnsiString ident = ReadStr();
            if (SameText(ident, "false"))
                value = false;
            else if (SameText(ident, "true"))
                value = true;
            else
                InvalidValue(prop.Name);
        } else
            InvalidValue(prop.Name);
        prop.SetOrd(component, value ? 1 : 0);
        return;
    }
    case TPropKind::SubObject:
        // A sub-object has no value of its own; its parts arrive under dotted names, so a plain
        // name that reaches here is an error.
        InvalidValue(prop.Name);
    }
}

void TReader::DefineProperty(const AnsiString& name, const TReaderProc& readData, const TWriterProc&, bool)
{
    // Only the first definition whose name matches FPropName case-insensitively takes the value;
    // later matches and other names are ignored, so a component can define all its custom
    // properties on every search.
    if (FPropFound || !SameText(name, FPropName))
        return;
    FPropFound = true;
    if (readData)
        readData(*this);
}

void TReader::DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData, const TStreamProc&, bool)
{
    if (FPropFound || !SameText(name, FPropName))
        return;
    FPropFound = true;
    // The Binary value is read whole into a memory stream positioned at its start, so it is
    // consumed even when there is no callback.
    TMemoryStream data(ReadBinary());
    if (readData)
        readData(data);
}

TComponent* ReadComponent(TStream& stream, TComponent* instance, TComponent* owner)
{
    // A fresh reader per call starts at depth zero with an empty loaded list.
    TReader reader(stream);
    return reader.ReadRootComponent(instance, owner);
}
