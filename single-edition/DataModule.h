#pragma once
// The single edition's data module: created first at start-up, it makes
// every text the document model asks for pass through the fixed text table
// and gives access to the settings object, which it creates on first use
// below the edition's own base path.
#include "model/RegistryObject.h"
#include "platform/streams/Component.h"
#include "platform/text/Translator.h"
#include <memory>

class TSettingsStore;

namespace single {

class TDMod : public TComponent {
public:
    // settings: where the settings live (the user's INI files when null).
    explicit TDMod(TComponent* owner, std::shared_ptr<TSettingsStore> settings = nullptr);
    ~TDMod() override;

    // The settings object below LookupFixedText("<KVTRegistryPath>"),
    // created by the first call and the same object on every later call.
    TRegistryObject* GetSettings();

private:
    std::unique_ptr<TRegistryObject> FSettings;
    std::shared_ptr<TSettingsStore> FStore;
    TTranslateFunction FPreviousTranslator;
};

// The one single-edition data module while it exists.
extern TDMod* DMod;

}  // namespace single
