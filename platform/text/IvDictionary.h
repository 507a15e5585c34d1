#pragma once
// The translation dictionary: a table of rows keyed by the text as the
// program writes it, with one cell per language. The current language
// follows the user's locale (or is set by the caller); a language without a
// column uses the English one, and an empty cell or a text without a row
// leaves the text unchanged.
//
// The dictionary is read from UTF-8 text: a header line, then one row per
// line with tab-separated cells: key, form-class context, component context
// and the 13 language cells in the order of DictionaryLanguages(). Inside a
// cell "\n", "\r", "\t" and "\\" stand for a line feed, carriage return, tab
// and backslash. Missing trailing cells are empty.
//
// Cells are kept in Unicode. Translate answers in 8-bit text, converted with
// the current column's code page (Windows-1250 for Polish, 1253 for Greek,
// 1252 for the others); TranslateText answers in Unicode.
#include "platform/text/AnsiString.h"
#include "platform/streams/Component.h"
#include <QByteArray>
#include <QLocale>
#include <array>
#include <unordered_map>
#include <vector>

// Windows primary language identifiers the dictionary knows.
constexpr int LANG_NEUTRAL = 0, LANG_DANISH = 6, LANG_GERMAN = 7, LANG_GREEK = 8, LANG_ENGLISH = 9, LANG_SPANISH = 10,
              LANG_FINNISH = 11, LANG_FRENCH = 12, LANG_ITALIAN = 16, LANG_DUTCH = 19, LANG_NORWEGIAN = 20,
              LANG_POLISH = 21, LANG_PORTUGUESE = 22, LANG_SWEDISH = 29;

struct TIvLanguage {
    const char* Name;
    int Id;       // Windows primary language identifier
    int Charset;  // Windows character set
    int CodePage;
};

constexpr int DictionaryLanguageCount = 13;

// The language columns, in the order of the cells.
const std::array<TIvLanguage, DictionaryLanguageCount>& DictionaryLanguages();

// The Windows primary language identifier of a Qt language; LANG_NEUTRAL for
// a language the dictionary has no column for.
int PrimaryLanguageIdOf(QLocale::Language language);
// The locale of the user interface as the environment states it: the first
// language of LANGUAGE (a colon-separated list) that has a column, else
// LC_ALL, LC_MESSAGES or LANG, the first one set; QLocale::c() when none is.
QLocale UserInterfaceLocale();
// The primary language identifier of that locale.
int SystemPrimaryLanguageId();

class TIvDictionary : public TComponent {
public:
    struct TRow {
        AnsiString Key;
        AnsiString Form;
        AnsiString Component;
        std::array<QString, DictionaryLanguageCount> Cells;
    };

    // An empty dictionary in the language of the user's locale.
    explicit TIvDictionary(TComponent* owner = nullptr);

    // Replaces the rows with those of the dictionary text; throws Exception
    // when the text is not a dictionary (the rows are then left as they were).
    void LoadFromData(const QByteArray& utf8);
    // Loads the dictionary file (a resource path is fine); throws Exception
    // when it cannot be read or is not a dictionary.
    void LoadFromFile(const QString& fileName);

    const std::vector<TRow>& Rows() const { return FRows; }

    // The current language by its primary language identifier.
    int LanguageId() const { return FLanguageId; }
    void SetLanguageId(int primaryLanguageId) { FLanguageId = primaryLanguageId; }
    // Index of the current language's cells: that of LanguageId, or English's.
    int CurrentColumn() const;

    // The text's cell in the current language; the text itself when there is
    // no row for it or the cell is empty. Only a whole-text match counts.
    // Of several rows with one key, the first without contexts answers, or
    // else the first.
    AnsiString Translate(const AnsiString& text) const;
    // The same lookup in Unicode: the cell itself, or text unchanged.
    QString TranslateText(const QString& text) const;
    // The code page of the current column.
    int CodePage() const;

private:
    std::vector<TRow> FRows;
    std::unordered_map<AnsiString, size_t> FIndex;
    int FLanguageId;
};
