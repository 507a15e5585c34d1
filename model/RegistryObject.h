#pragma once
// The program's settings object: reads and writes values below one base key
// path. A subkey is appended to the base path as it is, so subkeys begin
// with a backslash ("\Printer"). A stored value of another type or size than
// the reader expects counts as absent, so the default applies.
#include "platform/text/AnsiString.h"
#include <memory>

class TSettingsStore;

class TRegistryObject {
public:
    TRegistryObject(AnsiString basePath, std::shared_ptr<TSettingsStore> store);

    const AnsiString& BasePath() const { return FBasePath; }

    // A millimetre value stored as the 8 bytes of a little-endian double,
    // narrowed to single precision; the default when absent.
    float ReadFloat(const AnsiString& name, const AnsiString& subKey, float defaultValue) const;
    // Stores the value widened to a double as 8 bytes; creates the key where
    // needed. Writes nothing when the store cannot take it.
    void WriteFloat(const AnsiString& name, const AnsiString& subKey, float value) const;
    // A 32-bit integer value, true when it is not 0; the default when absent.
    bool ReadBool(const AnsiString& name, const AnsiString& subKey, bool defaultValue) const;
    // True when the value exists, whatever its type.
    bool ValueExists(const AnsiString& name, const AnsiString& subKey) const;

private:
    AnsiString FBasePath;
    std::shared_ptr<TSettingsStore> FStore;
};
