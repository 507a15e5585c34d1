#pragma once
// A settings store in memory, for tests and for runs that must not touch the
// user's settings.
#include "platform/files/SettingsStore.h"
#include <map>
#include <utility>

class TMemorySettingsStore : public TSettingsStore {
public:
    std::optional<QVariant> Read(const AnsiString& key, const AnsiString& name) override;
    bool Write(const AnsiString& key, const AnsiString& name, const QVariant& value) override;

    // Every stored value by (key, name); keys compare as written.
    std::map<std::pair<AnsiString, AnsiString>, QVariant> Values;
};
