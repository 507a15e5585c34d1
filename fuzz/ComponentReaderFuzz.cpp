// Reads arbitrary bytes as a component stream: once creating the root by
// class name, once into an existing version record and once into an
// existing thumbnail holder. Malformed input must end in an Exception;
// anything else (a crash, a sanitizer report, another exception, a hang or
// a huge allocation) is a finding.
#include "model/ModelSetInfo.h"
#include "model/Version.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/Exception.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
// The streamable sample classes of the tests: every property kind, custom
// data with nested components, binary and sub-object properties.
#include "tests/support/StreamTestClasses.cpp"
#include <cstddef>
#include <cstdint>

namespace {
TComponent* CreateVersion(TComponent* owner)
{
    return new TVersion(owner);
}
TComponent* CreateInfo(TComponent* owner)
{
    return new TModelSetInfo(owner);
}
const TComponentClass VersionClass{"TVersion", &CreateVersion};
const TComponentClass InfoClass{"TModelSetInfo", &CreateInfo};

void ReadInto(const std::vector<uint8_t>& bytes, TComponent* instance, TComponent* owner)
{
    TMemoryStream in(bytes);
    try {
        ReadComponent(in, instance, owner);
    } catch (const Exception&) {
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        RegisterStreamTestClasses();
        RegisterClass(VersionClass);
        RegisterClass(InfoClass);
        return true;
    }();
    (void)registered;

    const std::vector<uint8_t> bytes(data, data + size);
    TComponent owner;
    ReadInto(bytes, nullptr, &owner);
    TVersion version;
    ReadInto(bytes, &version, nullptr);
    TModelSetInfo info;
    ReadInto(bytes, &info, nullptr);
    return 0;
}
