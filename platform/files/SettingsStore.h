#pragma once
// Where the program's settings live. A setting is addressed by a key path in
// the registry's form ("Software\Revedad\DU Vadadivirav Ivaz\Printer", parts
// separated by backslashes) and a value name. Values are 32-bit integers or
// byte blocks; what a store hands back is checked by its reader, so a store
// may also return values of other types.
#include "platform/text/AnsiString.h"
#include <QVariant>
#include <optional>

class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;

    // The value, or nothing when the key or the value does not exist or the
    // key cannot be opened.
    virtual std::optional<QVariant> Read(const AnsiString& key, const AnsiString& name) = 0;
    // Stores the value, creating the key where needed; false when the key
    // cannot be opened or created or the value cannot be stored.
    virtual bool Write(const AnsiString& key, const AnsiString& name, const QVariant& value) = 0;
};
