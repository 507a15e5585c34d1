/*
 * Keeps one process-wide map from lower-cased class name to class descriptor. RegisterClass
 * inserts into it, RegisterNewClass walks a class's parent chain, FindClass looks names up without
 * regard to case, and UnregisterAllClasses empties it.
 */
#include "platform/streams/ClassRegistry.h"
#include "platform/Exception.h"
#include <algorithm>
#include <cctype>
#include <map>

namespace {
AnsiString Lower(const AnsiString& s)
{
    AnsiString out = s;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::map<AnsiString, const TComponentClass*>& Registry()
{
    // A function-local static is built on first use, so the map exists even for registrations made
    // during static initialisation.
    static std::map<AnsiString, const TComponentClass*> registry;
    return registry;
}
}

void RegisterClass(const TComponentClass& cls)
{
    auto& reg = Registry();
    AnsiString key = Lower(cls.Name);
    auto it = reg.find(key);
    if (it != reg.end()) {
        // Treat the same descriptor, or another one with the same non-null Create, as a harmless
        // repeat.
        if (it->second == &cls || (cls.Create && it->second->Create == cls.Create))
            return;
        throw Exception(AnsiString("A class named ") + cls.Name + " already exists");
    }
    reg.emplace(key, &cls);
}

void RegisterNewClass(const TComponentClass& cls)
{
    for (const TComponentClass* c = &cls; c; c = c->Parent) {
        // Stop at the first ancestor already registered as itself. A different class under that
        // name reaches RegisterClass, which throws.
        if (FindClass(c->Name) == c)
            break;
        RegisterClass(*c);
    }
}

const TComponentClass* FindClass(const AnsiString& name)
{
    auto& reg = Registry();
    auto it = reg.find(Lower(name));
    return it == reg.end() ? nullptr : it->second;
}

void UnregisterAllClasses()
{
    Registry().clear();
}
