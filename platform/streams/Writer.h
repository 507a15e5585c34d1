#pragma once
// Writes components to a component stream (format: Filer.h).
//
//   TMemoryStream s;
//   WriteComponent(s, version);   // "TPF0" + the component
//
// Custom property writers (DefineProperty) get the TWriter and write values
// with the Write* operations below, or nested components with
// WriteComponent, which writes a complete component with no tag before it.
#include "platform/streams/Filer.h"
#include "platform/streams/PropertyTable.h"

class TComponent;

class TWriter : public TFiler {
public:
    explicit TWriter(TStream& stream);

    // The signature and then the component.
    void WriteRootComponent(TComponent& root);
    // One complete component: class name, name, properties, 00, children 00.
    void WriteComponent(TComponent& component);

    void WriteValue(TValueType value);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    // Int8, Int16 or Int32, whichever is the smallest that holds the value.
    void WriteInteger(int32_t value);
    // Extended, widened exactly.
    void WriteFloat(double value);
    // String up to 255 bytes, else LString.
    void WriteString(const AnsiString& value);
    void WriteIdent(const AnsiString& value);
    void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
    // A Binary value: 0A, u32 length, the bytes.
    void WriteBinary(const void* data, uint32_t size);
    // A short string (cut to 255 bytes), no tag.
    void WriteStr(const AnsiString& value);
    // Raw bytes.
    void Write(const void* data, int64_t size);

    void DefineProperty(const AnsiString& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData, const TStreamProc& writeData,
                              bool hasData) override;

    TStream& Stream() { return FStream; }

private:
    void WriteProperties(TComponent& component);
    void WriteProperty(TComponent& component, const TPropInfo& prop);

    TStream& FStream;
    // "Property." while a sub-object's custom properties are written.
    AnsiString FPropPath;
};

// Writes "TPF0" and the component to the stream at its position.
void WriteComponent(TStream& stream, TComponent& root);
