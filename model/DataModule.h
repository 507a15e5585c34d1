#pragma once
// The data module: created first at start-up, it holds the translation
// dictionary, the edition flag with the title and help names that follow
// from it, and the settings object. Every part of the program reaches it
// through the global DMod.
#include "model/RegistryObject.h"
#include "platform/text/AnsiString.h"
#include "platform/streams/Component.h"
#include "platform/text/IvDictionary.h"
#include "platform/text/Translator.h"
#include <QObject>
#include <memory>
#include <optional>

class TSettingsStore;

// The resource that holds the program's dictionary.
extern const char* const DictionaryResource;

class TDMod : public TComponent {
public:
    // settings: where the settings live (the user's INI files when null);
    // languageId: the dictionary's language (the user's locale when absent).
    // While it lives, the program's ANSI code page is that of the language's
    // column, so translated 8-bit texts keep their letters.
    explicit TDMod(TComponent* owner, std::shared_ptr<TSettingsStore> settings = nullptr,
                   std::optional<int> languageId = std::nullopt);
    ~TDMod() override;

    // The form's creation handler; it has nothing to do.
    void DModCreate(QObject* sender);

    // The settings object, created on first use and kept.
    TRegistryObject* GetSettings();

    TIvDictionary* IvDictionary;

    // Edition flag: true for the edition that prints on Letter paper with
    // the OEM branding, false for the one that prints on A4.
    bool FDistribution = true;
    // Text the main window translates for its caption and the application title.
    AnsiString FTitleKey;
    // Help-file name without extension.
    AnsiString FHelpName;

private:
    std::unique_ptr<TRegistryObject> FSettings;
    std::shared_ptr<TSettingsStore> FStore;
    TTranslateFunction FPreviousTranslator;
    int FPreviousCodePage = 1252;
};

// The one data module while it exists.
extern TDMod* DMod;

// The design-file extension of the edition, without the dot: the translation
// of "<KVTDefaultExt>", or "tvd" when a language has no cell for it.
AnsiString DesignFileExtension();
