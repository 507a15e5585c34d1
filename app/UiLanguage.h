#pragma once
// The language of the user interface. It follows the user's locale as the
// environment states it: the first language of LANGUAGE (a colon-separated
// list) that the dictionary has a column for, else LC_ALL, LC_MESSAGES or
// LANG, the first one set. A language without a column reads English. Qt's
// own dialog texts follow the same language where Qt ships a translation.
#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

class TUiLanguage {
public:
    // The locale the environment chooses (QLocale::c() when none is set);
    // the data module's default language follows the same rule.
    static QLocale ChosenLocale();
    // The locale of the language the interface reads: the chosen one when
    // the dictionary has a column for it, else English. Dates the program
    // writes into a design follow it.
    static QLocale InterfaceLocale();
    // The dictionary language id (LANG_GERMAN, ...) of a locale; LANG_NEUTRAL
    // for a language without a column.
    static int LanguageIdOf(const QLocale& locale);

    // Loads Qt's translation of its own texts for locale from translationsFolder
    // (Qt's translations folder when empty) into translator. Portuguese falls
    // back to Brazilian Portuguese and Norwegian Bokmål to Nynorsk, where Qt
    // has only those. False when there is none for the language.
    static bool LoadQtTranslation(QTranslator& translator, const QLocale& locale,
                                  const QString& translationsFolder = QString());

    // What main calls once the application exists: installs Qt's translation
    // for the chosen language and returns the dictionary language id to
    // create the data module with (TDMod(nullptr, nullptr, id)).
    static int Apply(QCoreApplication& app);
};
