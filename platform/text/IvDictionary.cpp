/*
 * Loads a translation table from UTF-8 text and answers lookups in the current language's column.
 * LoadFromData splits each line into cells with SplitLine. It turns the key and the two contexts
 * into Windows-1252 bytes and keeps the language cells in Unicode. It builds an index from key to
 * row, and installs rows and index together only once every line has parsed. The language comes
 * from the environment when the dictionary is built. CurrentColumn maps it to a column, and
 * Translate encodes the cell it finds with that column's code page.
 */
#include "platform/text/IvDictionary.h"
#include "platform/Exception.h"
#include <QFile>

namespace {
// The key and the two contexts come before the language cells, so a line holds at most 3 + 13 = 16
// cells.
constexpr int FixedCells = 3;  // key, form, component
constexpr int CellCount = FixedCells + DictionaryLanguageCount;

// Splits one line into its cells and resolves the escapes.
bool SplitLine(const QByteArray& line, std::vector<QByteArray>& cells)
{
    // Starting with one empty cell means a line with no tab gives one cell, and each tab opens a
    // new one: "a\tb\t" gives "a", "b" and "".
    cells.assign(1, QByteArray());
    for (qsizetype i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\t') {
            cells.emplace_back();
        } else if (c == '\\') {
            // A backslash at the end of the line has nothing to escape, and any letter other than
            // n, r, t or a backslash is rejected too; either way the whole dictionary fails to
            // load.
            if (++i == line.size())
                return false;
            switch (line[i]) {
            case 'n':
                cells.back() += '\n';
                break;
            case 'r':
                cells.back() += '\r';
                break;
            case 't':
                cells.back() += '\t';
                break;
            case '\\':
                cells.back() += '\\';
                break;
            default:
                return false;
            }
        } else {
            cells.back() += c;
        }
    }
    return true;
}

// Keys and contexts are the program's own Windows-1252 texts.
AnsiString FromUtf8(const QByteArray& utf8)
{
    // Keys and contexts are always encoded with 1252, not the current language's code page, so
    // they match the program's own bytes; a character 1252 lacks is transliterated.
    return QStringToCodePage(QString::fromUtf8(utf8), 1252);
}

bool HasContext(const TIvDictionary::TRow& row)
{
    return !row.Form.empty() || !row.Component.empty();
}
}

const std::array<TIvLanguage, DictionaryLanguageCount>& DictionaryLanguages()
{
    static const std::array<TIvLanguage, DictionaryLanguageCount> languages{{
        {"English", LANG_ENGLISH, 0, 1252},
        {"Dutch", LANG_DUTCH, 0, 1252},
        {"French", LANG_FRENCH, 0, 1252},
        {"German", LANG_GERMAN, 0, 1252},
        {"Italian", LANG_ITALIAN, 0, 1252},
        {"Portuguese", LANG_PORTUGUESE, 0, 1252},
        {"Spanish", LANG_SPANISH, 0, 1252},
        {"Polish", LANG_POLISH, 238, 1250},
        {"Swedish", LANG_SWEDISH, 0, 1252},
        {"Norwegian", LANG_NORWEGIAN, 0, 1252},
        {"Danish", LANG_DANISH, 0, 1252},
        {"Finnish", LANG_FINNISH, 0, 1252},
        {"Greek", LANG_GREEK, 161, 1253},
    }};
    return languages;
}

int PrimaryLanguageIdOf(QLocale::Language language)
{
    switch (language) {
    case QLocale::English:
        return LANG_ENGLISH;
    case QLocale::Dutch:
        return LANG_DUTCH;
    case QLocale::French:
        return LANG_FRENCH;
    case QLocale::German:
        return LANG_GERMAN;
    case QLocale::Italian:
        return LANG_ITALIAN;
    case QLocale::Portuguese:
        return LANG_PORTUGUESE;
    case QLocale::Spanish:
        return LANG_SPANISH;
    case QLocale::Polish:
        return LANG_POLISH;
    case QLocale::Swedish:
        return LANG_SWEDISH;
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk:
        return LANG_NORWEGIAN;
    case QLocale::Danish:
        return LANG_DANISH;
    case QLocale::Finnish:
        return LANG_FINNISH;
    case QLocale::Greek:
        return LANG_GREEK;
    default:
        return LANG_NEUTRAL;
    }
}

namespace {
// A locale from a POSIX locale name such as "de_DE.UTF-8" or "pl_PL@euro".
QLocale FromPosixName(QString name)
{
    // The codeset and modifier are cut off before the locale is parsed: "de_DE.UTF-8" becomes
    // "de_DE" and "pl_PL@euro" becomes "pl_PL".
    name = name.section('.', 0, 0).section('@', 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QLocale::c();
    return QLocale(name);
}
}

QLocale UserInterfaceLocale()
{
    const QString languages = qEnvironmentVariable("LANGUAGE");
    // An entry of LANGUAGE without a column is skipped, so "ja:fr" picks French; the LC_ALL,
    // LC_MESSAGES and LANG fallback below takes the first one set even if its language has no
    // column.
    for (const QString& entry : languages.split(':', Qt::SkipEmptyParts)) {
        const QLocale locale = FromPosixName(entry);
        if (PrimaryLanguageIdOf(locale.language()) != LANG_NEUTRAL)
            return locale;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return FromPosixName(value);
    }
    return QLocale::c();
}

int SystemPrimaryLanguageId()
{
    return PrimaryLanguageIdOf(UserInterfaceLocale().language());
}

// The language is read from the environment once, here; later changes reach the dictionary only
// through SetLanguageId.
TIvDictionary::TIvDictionary(TComponent* owner) : TComponent(owner), FLanguageId(SystemPrimaryLanguageId()) {}

void TIvDictionary::LoadFromData(const QByteArray& utf8)
{
    std::vector<TRow> rows;
    std::unordered_map<AnsiString, size_t> index;
    const QList<QByteArray> lines = utf8.split('\n');
    std::vector<QByteArray> cells;
    bool header = true;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        // Cutting a trailing carriage return lets files with CRLF line ends parse the same as LF
        // files.
        if (line.endsWith('\r'))
            line.chop(1);
        // The first physical line must be the header, even when it is empty; a blank first line
        // therefore fails the load.
        if (header) {
            if (!line.startsWith("Key\t"))
                throw Exception("Invalid dictionary: the header line is missing");
            header = false;
            continue;
        }
        if (line.isEmpty())
            continue;
        // Reported line numbers count physical lines from 1, header and blank lines included.
        if (!SplitLine(line, cells) || cells.size() > size_t(CellCount))
            throw Exception("Invalid dictionary line " + std::to_string(n + 1));
        // Missing trailing cells are padded with empty ones, so every row has all 13 language
        // cells.
        cells.resize(CellCount);
        TRow row;
        row.Key = FromUtf8(cells[0]);
        row.Form = FromUtf8(cells[1]);
        row.Component = FromUtf8(cells[2]);
        for (int c = 0; c < DictionaryLanguageCount; ++c)
            row.Cells[size_t(c)] = QString::fromUtf8(cells[size_t(FixedCells + c)]);
        // The first row with a key is indexed; a later row without contexts takes over only if the
        // indexed one has contexts. For rows 0 (form "F"), 1 and 2 (no contexts) with one key, the
        // index ends on row 1.
        auto it = index.find(row.Key);
        if (it == index.end())
            index.emplace(row.Key, rows.size());
        else if (HasContext(rows[it->second]) && !HasContext(row))
            it->second = rows.size();
        rows.push_back(std::move(row));
    }
    if (header)
        throw Exception("Invalid dictionary: the header line is missing");
    // The rows and index are replaced only here, after the loop, so an Exception thrown above
    // leaves the previous contents in use.
    FRows = std::move(rows);
    FIndex = std::move(index);
}

void TIvDictionary::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Can not open file: " + QStringToAnsi(fileName));
    LoadFromData(file.readAll());
}

int TIvDictionary::CurrentColumn() const
{
    const auto& languages = DictionaryLanguages();
    // An identifier without a column, such as LANG_NEUTRAL from an unknown locale, falls through
    // to column 0, English.
    for (int c = 0; c < DictionaryLanguageCount; ++c)
        if (languages[size_t(c)].Id == FLanguageId)
            return c;
    return 0;
}

AnsiString TIvDictionary::Translate(const AnsiString& text) const
{
    auto it = FIndex.find(text);
    if (it == FIndex.end())
        return text;
    const QString& cell = FRows[it->second].Cells[size_t(CurrentColumn())];
    // The cell is encoded with the column's code page, not the program's ANSI code page, so a
    // Polish cell yields Windows-1250 bytes.
    return cell.isEmpty() ? text : QStringToCodePage(cell, CodePage());
}

QString TIvDictionary::TranslateText(const QString& text) const
{
    // The key is found through its 1252 bytes. Transliteration can map different Unicode texts to
    // one key, so the check below also requires the key to decode back to exactly the given text.
    auto it = FIndex.find(QStringToCodePage(text, 1252));
    if (it == FIndex.end() || CodePageToQString(it->first, 1252) != text)
        return text;
    const QString& cell = FRows[it->second].Cells[size_t(CurrentColumn())];
    return cell.isEmpty() ? text : cell;
}

int TIvDictionary::CodePage() const
{
    return DictionaryLanguages()[size_t(CurrentColumn())].CodePage;
}
