/*
 * Registers TVersion's three streamed properties on top of TComponent's, compares records, and
 * builds the program's own version record lazily on first call.
 */
#include "model/Version.h"
#include "model/DataModule.h"
#include "platform/streams/PropertyTable.h"
#include <memory>

TVersion::TVersion(TComponent* owner) : TComponent(owner) {}

const TPropertyTable& TVersion::ClassTable()
{
    // A static local, so the table is built once on first call and shared by every TVersion.
    static const TPropertyTable table =
        TPropertyTable("TVersion", &TComponent::ClassTable())
            .Integer("MajorVersion", &TVersion::GetMajorVersion, &TVersion::SetMajorVersion)
            .Integer("MinorVersion", &TVersion::GetMinorVersion, &TVersion::SetMinorVersion)
            .String("StringID", &TVersion::GetStringID, &TVersion::SetStringID);
    return table;
}

bool TVersion::IsCompatible(const TVersion* other) const
{
    return other && FMajorVersion == other->FMajorVersion && FStringID == other->FStringID;
}

TVersion* GetCurrentVersion()
{
    // The lambda runs once; the record lives until static destruction, so callers must not delete
    // the returned pointer.
    static const std::unique_ptr<TVersion> current = [] {
        auto v = std::make_unique<TVersion>();
        v->SetMajorVersion(1);
        v->SetMinorVersion(0);
        v->SetStringID(DesignFileExtension());
        return v;
    }();
    return current.get();
}
