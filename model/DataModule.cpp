/*
 * Sets up the single data module: it loads the dictionary from the resource, chooses its language,
 * installs the dictionary's code page and translator, and reads the edition flag through a
 * settings object made on first use. Its destruction puts back the previous code page and
 * translator only while it is still the global DMod.
 */
#include "model/DataModule.h"
#include "platform/files/IniSettingsStore.h"

const char* const DictionaryResource = ":/dictionary/Dictionary.tsv";

TDMod* DMod = nullptr;

TDMod::TDMod(TComponent* owner, std::shared_ptr<TSettingsStore> settings, std::optional<int> languageId)
    : TComponent(owner), IvDictionary(new TIvDictionary(this)), FStore(std::move(settings))
{
    Name = "DMod";
    IvDictionary->Name = "IvDictionary";
    IvDictionary->LoadFromFile(QString::fromLatin1(DictionaryResource));
    if (languageId)
        IvDictionary->SetLanguageId(*languageId);
    if (!FStore)
        FStore = std::make_shared<TIniSettingsStore>();
    DMod = this;
    // The previous code page and translator are kept so the destructor can restore them.
    FPreviousCodePage = SetAnsiCodePage(IvDictionary->CodePage());
    TIvDictionary* dictionary = IvDictionary;
    // The lambda holds the dictionary pointer, which this module owns.
    FPreviousTranslator = SetTranslator([dictionary](const AnsiString& text) { return dictionary->Translate(text); });

    // The settings object is created by this first call, while the flag still
    // holds its default, so the settings always live below the OEM path.
    FDistribution = true;
    FDistribution = GetSettings()->ReadBool("Distribution", "\\Version", FDistribution);
    if (FDistribution) {
        FTitleKey = "DU Vadadivirav Ivaz version 1.5";
        FHelpName = "DU Vadadivirav Ivaz Help";
    } else {
        FTitleKey = "Tavrune Lite version 1.5";
        FHelpName = "Tavrune Lite Help";
    }
}

TDMod::~TDMod()
{
    if (DMod == this) {
        SetTranslator(std::move(FPreviousTranslator));
        SetAnsiCodePage(FPreviousCodePage);
        DMod = nullptr;
    }
}

void TDMod::DModCreate(QObject*) {}

TRegistryObject* TDMod::GetSettings()
{
    if (!FSettings) {
        const AnsiString path = FDistribution ? Translate("Software\\Revedad\\DU Vadadivirav Ivaz")
                                              : Translate("Software\\Quarnby\\Tavrune Lite");
        FSettings = std::make_unique<TRegistryObject>(path, FStore);
    }
    return FSettings.get();
}

AnsiString DesignFileExtension()
{
    const AnsiString key = "<KVTDefaultExt>";
    AnsiString ext = Translate(key);
    // An empty result and the key returned unchanged both count as untranslated.
    if (ext.empty() || ext == key)
        return "tvd";
    return ext;
}
