/*
 * Values live in the Values map under (key, name): a Write replaces any earlier value and always
 * succeeds.
 */
#include "platform/files/MemorySettingsStore.h"

std::optional<QVariant> TMemorySettingsStore::Read(const AnsiString& key, const AnsiString& name)
{
    auto it = Values.find({key, name});
    if (it == Values.end())
        return std::nullopt;
    return it->second;
}

bool TMemorySettingsStore::Write(const AnsiString& key, const AnsiString& name, const QVariant& value)
{
    Values[{key, name}] = value;
    return true;
}
