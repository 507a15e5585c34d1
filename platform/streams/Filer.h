#pragma once
// Component streams ("TPF0" binary component format): the value tags and the
// common base of the writer and the reader.
//
// A stream is the signature "TPF0" followed by one component:
//   [prefix >= 0xF0] shortstr(ClassName) shortstr(Name) {shortstr(PropName) data}* 00 {component}* 00
// A short string is a length byte and that many bytes. Property data is one
// tagged value (below) for a published property, or whatever a custom
// property's writer produced.
//
// What a class streams is declared in two places:
//  - its published properties, in a TPropertyTable (PropertyTable.h) that the
//    class returns from TComponent::GetPropertyTable(); and
//  - its custom properties, defined in its DefineProperties(TFiler&) override
//    with TFiler::DefineProperty (raw data written and read by callbacks) and
//    TFiler::DefineBinaryProperty (a Binary value whose bytes callbacks write
//    to and read from a memory stream).
// TWriter (Writer.h) and TReader (Reader.h) do the rest.
#include "platform/text/AnsiString.h"
#include <cstdint>
#include <functional>

class TReader;
class TWriter;
class TStream;

// The value tags of a component stream.
enum TValueType : uint8_t {
    vaNull = 0,  // ends property lists, child lists and lists
    vaList = 1,  // values (or components, in custom data) up to vaNull
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,  // 10-byte x87 extended float
    vaString = 6,    // u8 length + bytes
    vaIdent = 7,     // u8 length + bytes
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,  // u32 length + bytes
    vaSet = 11,
    vaLString = 12,  // u32 length + bytes
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,  // u32 count + UTF-16 units
    vaInt64 = 19,
};

// The four signature bytes that start every component stream.
inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

// Reads a custom property's data from the reader (it must consume exactly
// what the matching writer wrote).
using TReaderProc = std::function<void(TReader&)>;
// Writes a custom property's data (any values, nested components, or nothing).
using TWriterProc = std::function<void(TWriter&)>;
// Binary property callbacks: the writer appends the bytes to the stream;
// the reader gets a memory stream holding exactly the property's bytes,
// positioned at 0.
using TStreamProc = std::function<void(TStream&)>;

// The part of the writer and the reader that a component sees in
// DefineProperties. The writer writes every defined property whose hasData
// is true, in the order defined; the reader calls the reader callback of the
// property whose name (case ignored) it has just read.
class TFiler {
public:
    virtual ~TFiler();

    // A custom property: the name, then the raw data of writeData, with no
    // value tag of its own.
    virtual void DefineProperty(const AnsiString& name, const TReaderProc& readData, const TWriterProc& writeData,
                                bool hasData) = 0;
    // A custom binary property: the name, then one Binary value (0A, u32
    // length, bytes) holding what writeData wrote.
    virtual void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData, const TStreamProc& writeData,
                                      bool hasData) = 0;
};
