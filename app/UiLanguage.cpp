#include "app/UiLanguage.h"
#include "platform/IvDictionary.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// A locale from a POSIX locale name such as "de_DE.UTF-8" or "pl_PL@euro".
QLocale FromPosixName(QString name)
{
    name = name.section('.', 0, 0).section('@', 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QLocale::c();
    return QLocale(name);
}
}

QLocale TUiLanguage::ChosenLocale()
{
    const QString languages = qEnvironmentVariable("LANGUAGE");
    for (const QString& entry : languages.split(':', Qt::SkipEmptyParts)) {
        const QLocale locale = FromPosixName(entry);
        if (LanguageIdOf(locale) != LANG_NEUTRAL)
            return locale;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return FromPosixName(value);
    }
    return QLocale::c();
}

int TUiLanguage::LanguageIdOf(const QLocale& locale)
{
    return PrimaryLanguageIdOf(locale.language());
}

bool TUiLanguage::LoadQtTranslation(QTranslator& translator, const QLocale& locale, const QString& translationsFolder)
{
    const QString folder =
        translationsFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : translationsFolder;
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return false;
    if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        return true;
    QString fallback;
    if (locale.language() == QLocale::Portuguese)
        fallback = QStringLiteral("qtbase_pt_BR");
    else if (locale.language() == QLocale::NorwegianBokmal)
        fallback = QStringLiteral("qtbase_nn");
    return !fallback.isEmpty() && translator.load(fallback, folder);
}

int TUiLanguage::Apply(QCoreApplication& app)
{
    const QLocale locale = ChosenLocale();
    auto* translator = new QTranslator(&app);
    if (LoadQtTranslation(*translator, locale))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    return LanguageIdOf(locale);
}
