#include "single-edition/DataModule.h"
#include "platform/files/IniSettingsStore.h"
#include "single-edition/FixedTextTable.h"

namespace single {

TDMod* DMod = nullptr;

TDMod::TDMod(TComponent* owner, std::shared_ptr<TSettingsStore> settings)
    : TComponent(owner), FStore(std::move(settings))
{
    Name = "DMod";
    DMod = this;
    FPreviousTranslator = SetTranslator(&LookupFixedText);
}

TDMod::~TDMod()
{
    if (DMod == this) {
        SetTranslator(std::move(FPreviousTranslator));
        DMod = nullptr;
    }
}

TRegistryObject* TDMod::GetSettings()
{
    if (!FSettings) {
        // The store is opened only now, so nothing touches the settings
        // before the first use.
        if (!FStore)
            FStore = std::make_shared<TIniSettingsStore>();
        FSettings = std::make_unique<TRegistryObject>(LookupFixedText("<KVTRegistryPath>"), FStore);
    }
    return FSettings.get();
}

}  // namespace single
