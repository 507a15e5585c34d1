/*
 * Picks the interface language from the environment's locale and installs Qt's own translation for
 * it. InterfaceLocale turns a language without a dictionary column into US English. Apply chains
 * ChosenLocale, LoadQtTranslation and LanguageIdOf, and main runs it once.
 */
#include "app/UiLanguage.h"
#include "platform/text/IvDictionary.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QLocale TUiLanguage::ChosenLocale()
{
    return UserInterfaceLocale();
}

QLocale TUiLanguage::InterfaceLocale()
{
    const QLocale chosen = ChosenLocale();
    // A language without a dictionary column (LANG_NEUTRAL) reads US English, so the interface
    // never shows a language it has no texts for.
    if (LanguageIdOf(chosen) == LANG_NEUTRAL)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return chosen;
}

int TUiLanguage::LanguageIdOf(const QLocale& locale)
{
    return PrimaryLanguageIdOf(locale.language());
}

bool TUiLanguage::LoadQtTranslation(QTranslator& translator, const QLocale& locale, const QString& translationsFolder)
{
    const QString folder =
        translationsFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : translationsFolder;
    // The C locale and English need no Qt translation: Qt's texts are English already.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return false;
    if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        return true;
    QString fallback;
    if (locale.language() == QLocale::Portuguese)
        fallback = QStringLiteral("qtbase_pt_BR");
    else if (locale.language() == QLocale::NorwegianBokmal)
        fallback = QStringLiteral("qtbase_nn");
    // The fallback is tried only for Portuguese and Norwegian Bokmål; any other language with no
    // qtbase file returns false.
    return !fallback.isEmpty() && translator.load(fallback, folder);
}

int TUiLanguage::Apply(QCoreApplication& app)
{
    const QLocale locale = ChosenLocale();
    // The translator is parented to app so it lives as long as the installed translation; when
    // nothing loads it is deleted at once.
    auto* translator = new QTranslator(&app);
    if (LoadQtTranslation(*translator, locale))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // The id comes from the chosen locale, not the English fallback, so it can be LANG_NEUTRAL.
    return LanguageIdOf(locale);
}
