#pragma once
// Carries the bytes of a file inside a component stream: the bytes travel as
// the binary property "FStream" (a signed 32-bit little-endian count N, then
// N bytes). Setting FileName outside loading takes the named file's bytes.
#include "platform/streams/Component.h"
#include "platform/streams/Stream.h"

class TStreamComponent : public TComponent {
public:
    explicit TStreamComponent(TComponent* owner = nullptr);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    void DefineProperties(TFiler& filer) override;

    // The carried bytes. After a stream read the position is at the end: a
    // reader rewinds first.
    TMemoryStream FStream;

    const AnsiString& GetFileName() const { return FFileName; }
    // Loads the file (an empty name empties the content), then stores the
    // name; a file that cannot be read throws and the name is not stored.
    void SetFileName(const AnsiString& name);
    // Nothing while the component is being loaded; otherwise replaces the
    // content with the file's bytes (empty for an empty name).
    void LoadFromFile(const AnsiString& name);
    // Writes all carried bytes, whatever the position.
    void SaveToFile(const AnsiString& name);

    int64_t GetPosition() { return FStream.Position(); }
    void SetPosition(int64_t value) { FStream.SetPosition(value); }
    int64_t GetSize() { return FStream.Size(); }
    void SetSize(int64_t value) { FStream.SetSize(value); }

    // The "FStream" property's bytes: count, then content.
    virtual void WriteData(TStream& stream);
    // Replaces the content with a count and that many bytes; a negative
    // count or one beyond the bytes available throws "Stream read error"
    // and leaves the content as it was.
    virtual void ReadData(TStream& stream);

private:
    AnsiString FFileName;
};
