#pragma once
// Reads components from a component stream (format: Filer.h).
//
//   ReadComponent(stream, &version);                 // into an existing object
//   TComponent* c = ReadComponent(stream, nullptr);  // created by class name
//
// The input is treated as hostile: every length is checked against the bytes
// that remain before anything is allocated; unknown tags, values of the wrong
// kind, non-finite or out-of-range Extended values, unknown property names,
// unregistered class names, children and components nested deeper than
// MaxNesting are errors (Exception). A failed read never leaves an object
// the reader created behind.
//
// Custom property readers (DefineProperty) get the TReader and read the data
// their writer wrote with the Read* operations below; nested components with
// ReadComponent(existing) or ReadComponent(nullptr, owner).
//
// Loading state: every component read is put in the loading state
// (TComponent::IsLoading) before its properties are read; when the root has
// been read completely, Loaded() is called on each of them in reading order.
// When the read fails, the loading state of the components that still exist
// is cleared (without Loaded) and the error propagates.
#include "platform/Exception.h"
#include "platform/streams/Filer.h"
#include "platform/streams/PropertyTable.h"
#include <memory>
#include <vector>

class TComponent;

// The stream names a class or property that the classes read do not know:
// it was written for other classes (another program's), where a damaged
// stream runs out or holds values of the wrong kind.
class EUnknownStreamContent : public Exception {
public:
    using Exception::Exception;
};

class TReader : public TFiler {
public:
    static constexpr int MaxNesting = 64;

    explicit TReader(TStream& stream);

    // Checks the signature and reads one component: into instance when it is
    // given (the stream's class name is ignored), else created through the
    // class registry with the given owner and the name read. Returns the
    // component; a created one belongs to owner, or to the caller when owner
    // is nullptr.
    TComponent* ReadRootComponent(TComponent* instance, TComponent* owner = nullptr);
    // One nested component (no signature), as above.
    TComponent* ReadComponent(TComponent* instance, TComponent* owner = nullptr);

    // Consumes and returns one tag byte (any value, unchecked).
    TValueType ReadValue();
    // The next tag byte, not consumed.
    TValueType NextValue();
    // True (and consumes the Null) when the next tag is Null.
    bool EndOfList();
    void ReadListBegin();  // expects List
    void ReadListEnd();    // expects Null

    // Int8, Int16 or Int32.
    int32_t ReadInteger();
    // Extended (rounded to nearest, ties to even) or Int8/16/32.
    double ReadFloat();
    // String or LString.
    AnsiString ReadString();
    AnsiString ReadIdent();
    // One tag byte: true exactly when it is True.
    bool ReadBoolean();
    // A Binary value's bytes.
    std::vector<uint8_t> ReadBinary();
    // A short string (no tag).
    AnsiString ReadStr();
    // Raw bytes; throws when fewer remain.
    void Read(void* buffer, int64_t count);

    void DefineProperty(const AnsiString& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData, const TStreamProc& writeData,
                              bool hasData) override;

    TStream& Stream() { return FStream; }

private:
    struct TLoadedEntry {
        TComponent* Component;
        std::weak_ptr<const void> Alive;
    };

    // Throws unless count more bytes remain.
    void Need(int64_t count);
    void ReadProperty(TComponent& component);
    void ReadPublished(TComponent& component, const TPropInfo& prop);
    void FinishLoading(bool success);

    TStream& FStream;
    int FDepth = 0;
    std::vector<TLoadedEntry> FLoaded;
    // The custom property being looked for by DefineProperty, with the
    // prefix of the sub-object it belongs to, and whether it was found.
    AnsiString FPropName;
    AnsiString FPropPath;
    bool FPropFound = false;
};

// Reads "TPF0" and one component from the stream at its position; see
// TReader::ReadRootComponent.
TComponent* ReadComponent(TStream& stream, TComponent* instance, TComponent* owner = nullptr);
