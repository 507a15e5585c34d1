// The translations of the program's dictionary: every text the user sees has
// a cell in the English to Danish columns, and no cell lost what the program
// or the toolkit relies on (accelerators, line breaks, placeholders, filter
// patterns, padding); accelerators stay unique within the dialogs whose texts
// are known.
#include "model/DataModule.h"
#include "platform/IvDictionary.h"
#include "platform/MemorySettingsStore.h"
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace {
constexpr int English = 0, FirstTranslated = 1, LastTranslated = 10, Finnish = 11, Greek = 12;

// Keys that name components, files and settings, or whose cells are fixed:
// the user never reads them as texts of the interface.
const QSet<QString> InternalKeys = {
    "AddText", "ClipartsScrollBarPanel", "LabelViewPanel", "MainLeftPanel", "Panel1", "PrintCalibrationPanel",
    "PrintPage", "PrintPrintLabelPanel", "PropertiesBar", "SelectBackground", "SelectClipart", "SelectLabel",
    "TextJustificationPanel", "TextStylePanel", "Toolbar9714", "nct1", "Nea", "C", "ext", "tvb", "tvd",
    "Software\\Quarnby\\Tavrune Lite", "DU Vadadivirav Ivaz", "sampleConv.tvd", " Help.hlp", "Deru CD Coverwright",
    "New Calibration Text Line 9", "<KVTDefaultExt>", "<KVTTitle>", "<KVTRegistryPath>",
    "<KVTRegistryPathRevedad>", "<KVTRegistryPathQuarnby>", "<KVTTagloftPath+File>",
};

// Dialogs whose texts are known, by their English keys: the toolkit's
// colour, font, file, folder, print and page set-up dialogs, the message
// boxes' button sets and the window menu; and texts shown together in the
// program's own menus and dialogs.
const std::vector<std::vector<QString>> Dialogs = {
    {"&Basic colors:", "&Custom colors:", "&Define Custom Colors >>", "Hu&e:", "&Sat:", "&Lum:", "&Red:", "&Green:",
     "Bl&ue:", "&Add to Custom Colors", "|S&olid", "&Help"},
    {"&Font:", "Font st&yle:", "&Size:", "Stri&keout", "&Underline", "&Color:", "Sc&ript:", "&Help"},
    {"Look &in:", "File &name:", "Files of &type:", "Open as &read-only", "&Open", "&Help"},
    {"Save &in:", "File &name:", "Save as &type:", "&Save", "&Help"},
    {"File &name:", "&Folders:", "List files of &type:", "Dri&ves:", "&Read only", "Net&work...", "&Help"},
    {"File &name:", "&Folders:", "Save file as &type:", "Dri&ves:", "Net&work...", "&Help"},
    {"Directory &Name:", "&Directories:", "&Files: (*.*)", "D&rives:", "Ne&twork..."},
    {"&Name:", "&Properties", "Print to fi&le", "&All", "Pa&ges", "&Selection", "&from:", "&to:",
     "Number of &copies:", "C&ollate", "&Help"},
    {"&Name:", "&Properties", "Si&ze:", "&Source:", "P&ortrait", "L&andscape", "&Help"},
    {"&Yes", "&No", "&Cancel", "&All", "Y&es to All", "N&o to All", "&Help"},
    {"&Abort", "&Retry", "&Ignore", "&Help"},
    {"&OK", "&Cancel", "&Help", "&Apply"},
    {"&Save", "&Don't Save", "&Cancel"},
    {"&Replace", "&Add", "&Cancel"},
    {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "&Close"},
    {"&Audio Designs Directory", "&Backup Designs Directory", "&Freestyle Designs Directory",
     "&Game Designs Directory", "&Other Designs Directory"},
    {"&Audio Designs Directory", "&Backup Designs Directory", "&Classic Designs Directory",
     "&Freestyle Designs Directory", "&Game Designs Directory", "&Modern Designs Directory", "&Other Directory"},
    {"&Use wizard", "&Go to Designer", "&Next", "&Cancel"},
};

const TIvDictionary& Dictionary()
{
    static TIvDictionary dictionary;
    if (dictionary.Rows().empty())
        dictionary.LoadFromFile(QString::fromLatin1(DictionaryResource));
    return dictionary;
}

QString Key(const TIvDictionary::TRow& row)
{
    return CodePageToQString(row.Key, 1252);
}

const char* ColumnName(int column)
{
    return DictionaryLanguages()[size_t(column)].Name;
}

// The accelerator character of a caption (lower case), or 0 without one.
// "&&" is a literal ampersand and "& " none.
QChar Accelerator(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (text[i + 1] != ' ')
            return text[i + 1].toLower();
    }
    return QChar();
}

int Count(const QString& text, const QString& what)
{
    return int(text.count(what));
}

QStringList Placeholders(const QString& text)
{
    QStringList found;
    QRegularExpression re(R"(%(\d+|[-0-9.]*[sdxfgu]))");
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// The patterns of a file filter ("Description|pattern|..."): every second field.
QStringList FilterPatterns(const QString& text)
{
    const QStringList fields = text.split('|');
    QStringList patterns;
    for (qsizetype i = 1; i < fields.size(); i += 2)
        patterns << fields[i];
    return patterns;
}

bool IsFilter(const QString& key)
{
    return key.count('|') >= 3 && key.contains("*.");
}

qsizetype Leading(const QString& s)
{
    qsizetype n = 0;
    while (n < s.size() && s[n] == ' ')
        ++n;
    return n;
}

qsizetype Trailing(const QString& s)
{
    qsizetype n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == ' ')
        ++n;
    return n;
}
}

TEST(DictionaryTranslations, EveryVisibleTextHasACellInEachLanguage)
{
    int visible = 0;
    for (const auto& row : Dictionary().Rows()) {
        const QString key = Key(row);
        if (InternalKeys.contains(key))
            continue;
        ++visible;
        for (int c = English; c <= LastTranslated; ++c)
            EXPECT_FALSE(row.Cells[size_t(c)].trimmed().isEmpty()) << ColumnName(c) << ": " << key.toStdString();
        // The business edition's Finnish column carries only the calibration
        // sheet's sentences, spelt "center"; the Greek one nothing.
        if (key.startsWith("New Calibration Text Line ")) {
            EXPECT_EQ(row.Cells[Finnish], QString(row.Cells[English]).replace("centre", "center")) << key.toStdString();
        } else {
            EXPECT_TRUE(row.Cells[Finnish].isEmpty()) << key.toStdString();
        }
        EXPECT_TRUE(row.Cells[Greek].isEmpty()) << key.toStdString();
    }
    EXPECT_EQ(visible, 449);
}

TEST(DictionaryTranslations, CellsKeepAcceleratorsLineBreaksPlaceholdersPatternsAndPadding)
{
    for (const auto& row : Dictionary().Rows()) {
        const QString key = Key(row);
        if (InternalKeys.contains(key))
            continue;
        const QString& english = row.Cells[English];
        for (int c = English; c <= LastTranslated; ++c) {
            const QString& cell = row.Cells[size_t(c)];
            const std::string where = std::string(ColumnName(c)) + ": " + key.toStdString() + " -> " + cell.toStdString();
            EXPECT_EQ(Accelerator(cell).isNull(), Accelerator(english).isNull()) << where;
            EXPECT_EQ(Count(cell, "&&"), Count(english, "&&")) << where;
            EXPECT_EQ(Count(cell, "& "), Count(english, "& ")) << where;
            EXPECT_EQ(Count(cell, "\n"), Count(english, "\n")) << where;
            EXPECT_EQ(Count(cell, "\r"), Count(english, "\r")) << where;
            EXPECT_EQ(cell.endsWith('\n'), english.endsWith('\n')) << where;
            EXPECT_EQ(Placeholders(cell), Placeholders(english)) << where;
            EXPECT_EQ(Leading(cell), Leading(key)) << where;
            EXPECT_EQ(Trailing(cell), Trailing(key)) << where;
            EXPECT_EQ(cell.contains(">>"), english.contains(">>")) << where;
            EXPECT_EQ(cell.contains("<<"), english.contains("<<")) << where;
            if (IsFilter(key)) {
                EXPECT_EQ(FilterPatterns(cell), FilterPatterns(key)) << where;
            }
            // A letter lost on the way through an 8-bit code page shows as '?'.
            EXPECT_EQ(cell.contains("??"), false) << where;
            EXPECT_FALSE(cell.contains(QChar::ReplacementCharacter)) << where;
            // Every letter survives the column's code page.
            const int codePage = DictionaryLanguages()[size_t(c)].CodePage;
            EXPECT_EQ(CodePageToQString(QStringToCodePage(cell, codePage), codePage), cell) << where;
        }
    }
}

TEST(DictionaryTranslations, AcceleratorsAreUniqueWithinEachKnownDialog)
{
    std::map<QString, const TIvDictionary::TRow*> rows;
    for (const auto& row : Dictionary().Rows())
        rows.emplace(Key(row), &row);
    for (const auto& dialog : Dialogs) {
        for (int c = English; c <= LastTranslated; ++c) {
            std::map<QChar, QString> taken;
            for (const QString& key : dialog) {
                ASSERT_EQ(rows.count(key), 1u) << key.toStdString();
                const QString& cell = rows[key]->Cells[size_t(c)];
                const QChar accelerator = Accelerator(cell);
                ASSERT_FALSE(accelerator.isNull()) << ColumnName(c) << ": " << cell.toStdString();
                auto [it, fresh] = taken.emplace(accelerator, cell);
                EXPECT_TRUE(fresh) << ColumnName(c) << ": \"" << cell.toStdString() << "\" and \""
                                   << it->second.toStdString() << "\" share &" << QString(accelerator).toStdString()
                                   << " in the dialog of " << dialog.front().toStdString();
            }
        }
    }
}

TEST(DictionaryTranslations, TheLanguagesLettersReachTheScreen)
{
    struct Case {
        int language;
        const char* key;
        const char* shown;
    };
    const Case cases[] = {
        {LANG_GERMAN, "Shrink", "Verkleinern"},
        {LANG_POLISH, "Delete", "Usuń"},
        {LANG_POLISH, "Poland", "Polska"},
        {LANG_FRENCH, "Preview", "Aperçu"},
        {LANG_DANISH, "Denmark", "Danmark"},
        {LANG_SWEDISH, "Sweden", "Sverige"},
        {LANG_NORWEGIAN, "Norway", "Norge"},
        {LANG_DUTCH, "Netherlands", "Nederland"},
        {LANG_ITALIAN, "Italy", "Italia"},
        {LANG_SPANISH, "Spain", "España"},
        {LANG_PORTUGUESE, "Portugal", "Portugal"},
        {LANG_ENGLISH, "Copy selected object to bufffer", "Copy selected object to buffer"},
    };
    for (const Case& c : cases) {
        TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), c.language);
        EXPECT_EQ(AnsiToQString(Translate(c.key)), QString::fromUtf8(c.shown)) << c.key;
    }
}
