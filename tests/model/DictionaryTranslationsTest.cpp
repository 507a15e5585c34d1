// The translations of the program's dictionary: every text the user sees has
// a cell in the English to Danish columns, and no cell lost what the program
// or the toolkit relies on (accelerators, line breaks, placeholders, filter
// patterns, padding); accelerators stay unique within the dialogs whose texts
// are known.
#include "model/DataModule.h"
#include "platform/text/IvDictionary.h"
#include "platform/files/MemorySettingsStore.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace {
// Column indices into each row's cells: English is column 0, the translated columns run from 1 to
// LastTranslated and must all be filled, and the Finnish and Greek columns lie past that range, so
// the tests check them on their own.
constexpr int English = 0, FirstTranslated = 1, LastTranslated = 10, Finnish = 11, Greek = 12;

// Keys that name components, files and settings, or whose cells are fixed:
// the user never reads them as texts of the interface.
const QSet<QString> InternalKeys = {
    "AddText",
    "ClipartsScrollBarPanel",
    "LabelViewPanel",
    "MainLeftPanel",
    "Panel1",
    "PrintCalibrationPanel",
    "PrintPage",
    "PrintPrintLabelPanel",
    "PropertiesBar",
    "SelectBackground",
    "SelectClipart",
    "SelectLabel",
    "TextJustificationPanel",
    "TextStylePanel",
    "Toolbar9714",
    "nct1",
    "Nea",
    "C",
    "ext",
    "tvb",
    "tvd",
    "Software\\Quarnby\\Tavrune Lite",
    "DU Vadadivirav Ivaz",
    "sampleConv.tvd",
    " Help.hlp",
    "Deru CD Coverwright",
    "New Calibration Text Line 9",
    "<KVTDefaultExt>",
    "<KVTTitle>",
    "<KVTRegistryPath>",
    "<KVTRegistryPathRevedad>",
    "<KVTRegistryPathQuarnby>",
    "<KVTTagloftPath+File>",
};

// Dialogs whose texts are known, by their English keys: the toolkit's
// colour, font, file, folder, print and page set-up dialogs, the message
// boxes' button sets and the window menu; and texts shown together in the
// program's own menus and dialogs.
const std::vector<std::vector<QString>> Dialogs = {
    {"&Basic colors:", "&Custom colors:", "&Define Custom Colors >>",
     "Hu&e:", "&Sat:", "&Lum:", "&Red:", "&Green:", "Bl&ue:", "&Add to Custom Colors", "|S&olid", "&Help"},
    {"&Font:", "Font st&yle:", "&Size:", "Stri&keout", "&Underline", "&Color:", "Sc&ript:", "&Help"},
    {"Look &in:", "File &name:", "Files of &type:", "Open as &read-only", "&Open", "&Help"},
    {"Save &in:", "File &name:", "Save as &type:", "&Save", "&Help"},
    {"File &name:", "&Folders:", "List files of &type:", "Dri&ves:", "&Read only", "Net&work...", "&Help"},
    {"File &name:", "&Folders:", "Save file as &type:", "Dri&ves:", "Net&work...", "&Help"},
    {"Directory &Name:", "&Directories:", "&Files: (*.*)", "D&rives:", "Ne&twork..."},
    {"&Name:", "&Properties", "Print to fi&le", "&All", "Pa&ges", "&Selection",
     "&from:", "&to:", "Number of &copies:", "C&ollate", "&Help"},
    {"&Name:", "&Properties", "Si&ze:", "&Source:", "P&ortrait", "L&andscape", "&Help"},
    {"&Yes", "&No", "&Cancel", "&All", "Y&es to All", "N&o to All", "&Help"},
    {"&Abort", "&Retry", "&Ignore", "&Help"},
    {"&OK", "&Cancel", "&Help", "&Apply"},
    {"&Save", "&Don't Save", "&Cancel"},
    {"&Replace", "&Add", "&Cancel"},
    {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "&Close"},
    {"&Audio Designs Directory", "&Backup Designs Directory", "&Freestyle Designs Directory", "&Game Designs Directory",
     "&Other Designs Directory"},
    {"&Audio Designs Directory", "&Backup Designs Directory", "&Classic Designs Directory",
     "&Freestyle Designs Directory", "&Game Designs Directory", "&Modern Designs Directory", "&Other Directory"},
    {"&Use wizard", "&Go to Designer", "&Next", "&Cancel"},
};

// The dictionary is loaded once into a function-local static and shared by every test; if loading
// leaves it without rows, the next call tries again.
const TIvDictionary& Dictionary()
{
    static TIvDictionary dictionary;
    if (dictionary.Rows().empty())
        dictionary.LoadFromFile(QString::fromLatin1(DictionaryResource));
    return dictionary;
}

// Row keys are stored as bytes and decoded with code page 1252, so they can be compared with the
// QString literals in InternalKeys and Dialogs.
QString Key(const TIvDictionary::TRow& row)
{
    return CodePageToQString(row.Key, 1252);
}

// Gives the language name of a column; the tests use it only to label failure messages.
const char* ColumnName(int column)
{
    return DictionaryLanguages()[size_t(column)].Name;
}

// The accelerator character of a caption (lower case), or 0 without one.
// "&&" is a literal ampersand and "& " none.
QChar Accelerator(const QString& text)
{
    // The loop stops one short of the end, so a final '&' has nothing after it and counts as no
    // accelerator. For "Save &&Exit &as", the '&' at index 5 is followed by '&', i is bumped past
    // the pair, and the scan returns 'a' from "&as". For "Fish & Chips" the only '&' is followed
    // by a space, so the result is the null QChar.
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

// The counts are only ever compared between a cell and its English text, so they need to be
// consistent rather than exact.
int Count(const QString& text, const QString& what)
{
    return int(text.count(what));
}

QStringList Placeholders(const QString& text)
{
    QStringList found;
    // The pattern matches numbered placeholders such as "%1" and printf-style ones such as "%s",
    // "%-5d", "%.2f" and "%u". Sorting lets a translation reorder them: "%2 of %1" and "%1 von %2"
    // both give ["%1", "%2"].
    QRegularExpression re(R"(%(\d+|[-0-9.]*[sdxfgu]))");
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// The patterns of a file filter ("Description|pattern|..."): every second field.
QStringList FilterPatterns(const QString& text)
{
    // For "Designs (*.tvd)|*.tvd|All files|*.*" the fields at odd indices are "*.tvd" and "*.*". A
    // trailing '|' adds an empty field at an even index, which is not taken as a pattern.
    const QStringList fields = text.split('|');
    QStringList patterns;
    for (qsizetype i = 1; i < fields.size(); i += 2)
        patterns << fields[i];
    return patterns;
}

bool IsFilter(const QString& key)
{
    // Three bars are the fewest that give two description-pattern pairs. A filter with one pair,
    // such as "Text|*.txt", has only one bar and is not checked as a filter.
    return key.count('|') >= 3 && key.contains("*.");
}

qsizetype Leading(const QString& s)
{
    qsizetype n = 0;
    // The size bound stops the scan at the end of a string that is all spaces, so such a string
    // returns its whole length.
    while (n < s.size() && s[n] == ' ')
        ++n;
    return n;
}

qsizetype Trailing(const QString& s)
{
    qsizetype n = 0;
    // The scan counts back from the end, using the same bound as Leading.
    while (n < s.size() && s[s.size() - 1 - n] == ' ')
        ++n;
    return n;
}
}

TEST(DictionaryTranslations, EveryVisibleTextHasACellInEachLanguage)
{
    int visible = 0;
    // Rows whose key is in InternalKeys are skipped. Each remaining row counts once toward the
    // pinned total below.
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
            // The English cell is copied before replace because QString::replace changes its
            // object in place.
            EXPECT_EQ(row.Cells[Finnish], QString(row.Cells[English]).replace("centre", "center")) << key.toStdString();
        } else {
            EXPECT_TRUE(row.Cells[Finnish].isEmpty()) << key.toStdString();
        }
        EXPECT_TRUE(row.Cells[Greek].isEmpty()) << key.toStdString();
    }
    // The count pins the number of visible rows. Adding or removing a row, or changing
    // InternalKeys, breaks this line until the number is updated.
    EXPECT_EQ(visible, 478);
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
            const std::string where =
                std::string(ColumnName(c)) + ": " + key.toStdString() + " -> " + cell.toStdString();
            // Only whether an accelerator is present is compared, because a translation may pick
            // its own letter.
            EXPECT_EQ(Accelerator(cell).isNull(), Accelerator(english).isNull()) << where;
            // Literal "&&" and "& " are counted separately, because Accelerator treats neither as
            // an accelerator and a lost one would go unnoticed.
            EXPECT_EQ(Count(cell, "&&"), Count(english, "&&")) << where;
            EXPECT_EQ(Count(cell, "& "), Count(english, "& ")) << where;
            EXPECT_EQ(Count(cell, "\n"), Count(english, "\n")) << where;
            EXPECT_EQ(Count(cell, "\r"), Count(english, "\r")) << where;
            EXPECT_EQ(cell.endsWith('\n'), english.endsWith('\n')) << where;
            EXPECT_EQ(Placeholders(cell), Placeholders(english)) << where;
            // Padding is measured against the key rather than the English cell, so the key's
            // leading and trailing spaces must survive in every column, English included.
            EXPECT_EQ(Leading(cell), Leading(key)) << where;
            EXPECT_EQ(Trailing(cell), Trailing(key)) << where;
            EXPECT_EQ(cell.contains(">>"), english.contains(">>")) << where;
            EXPECT_EQ(cell.contains("<<"), english.contains("<<")) << where;
            if (IsFilter(key)) {
                // A filter's patterns must match the key's patterns in every column: the
                // descriptions may be translated, the patterns may not.
                EXPECT_EQ(FilterPatterns(cell), FilterPatterns(key)) << where;
            }
            // A letter lost on the way through an 8-bit code page shows as '?'.
            EXPECT_EQ(cell.contains("??"), false) << where;
            EXPECT_FALSE(cell.contains(QChar::ReplacementCharacter)) << where;
            // Every letter survives the column's code page.
            const int codePage = DictionaryLanguages()[size_t(c)].CodePage;
            // The cell is encoded into the column's code page and decoded again; any letter the
            // code page cannot hold comes back changed, and the comparison fails.
            EXPECT_EQ(CodePageToQString(QStringToCodePage(cell, codePage), codePage), cell) << where;
        }
    }
}

TEST(DictionaryTranslations, AcceleratorsAreUniqueWithinEachKnownDialog)
{
    std::map<QString, const TIvDictionary::TRow*> rows;
    // std::map::emplace keeps the first row stored under a key, so a duplicate key does not
    // replace the earlier row.
    for (const auto& row : Dictionary().Rows())
        rows.emplace(Key(row), &row);
    for (const auto& dialog : Dialogs) {
        for (int c = English; c <= LastTranslated; ++c) {
            // The taken letters are reset for each dialog and each column, so letters are compared
            // only among one dialog's texts in one language.
            std::map<QChar, QString> taken;
            for (const QString& key : dialog) {
                // Asserting here ends the test before rows[key] could insert an empty entry and
                // dereference a null row.
                ASSERT_EQ(rows.count(key), 1u) << key.toStdString();
                const QString& cell = rows[key]->Cells[size_t(c)];
                const QChar accelerator = Accelerator(cell);
                ASSERT_FALSE(accelerator.isNull()) << ColumnName(c) << ": " << cell.toStdString();
                // When the letter is already taken, emplace returns the existing entry, so the
                // message can name both texts. For example, "&Save" and "&Size" in one dialog
                // would both claim 's'.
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
        {LANG_ENGLISH, "Copy selected object to bufffer", "Copy selected object to bufffer"},
    };
    for (const Case& c : cases) {
        // Each case builds its own TDMod with the case's language and an in-memory settings store,
        // then decodes Translate's ANSI result for comparison with the UTF-8 expected text. The
        // English case expects the key back unchanged.
        TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), c.language);
        EXPECT_EQ(AnsiToQString(Translate(c.key)), QString::fromUtf8(c.shown)) << c.key;
    }
}

TEST(DictionaryTranslations, PinnedTextsReadInEnglishExactlyAsTheProgramWritesThem)
{
    std::map<QString, const TIvDictionary::TRow*> rows;
    for (const auto& row : Dictionary().Rows())
        rows.emplace(Key(row), &row);
    // Texts the program shows word for word, slips of spelling included:
    // their English cells are the texts themselves.
    const char* const asWritten[] = {
        "Follow the instruction on the calibration sheet and enter the obtained values in the controls below.",
        "Vertical adjustment values in millimeters. Positive values move the ouput up.",
        "Horizontal adjustment values in millimeters. Positive values move the ouput to the left.",
        ("If you wish to move your clipart please select it by clicking on it and drag it to the desired in position "
         "in the design area."),
        "Copy selected object to bufffer",
        "Toggle the curently selected clipart",
        "Print a CalibrationSheet",
        "Please select a directory where you want to save you files:",
    };
    // For these texts the English cell must equal the key read as Latin-1, byte for byte.
    for (const char* key : asWritten) {
        ASSERT_EQ(rows.count(key), 1u) << key;
        EXPECT_EQ(rows[key]->Cells[English], QString::fromLatin1(key));
    }
    struct Case {
        const char* key;
        int column;
        const char* cell;
    };
    const Case cases[] = {
        {"New Calibration Text Line 1", English,
         "The printed axis reveals the aberation of the printer related to the centre of the paper."},
        {"New Calibration Text Line 1", Finnish,
         "The printed axis reveals the aberation of the printer related to the center of the paper."},
        {"tvd", English, "tvd"},
        {"tvb", English, "tvb"},
        {"ext", English, "ext"},
        {"<KVTDefaultExt>", English, "tvd"},
        {"<KVTDefaultExt>", Finnish, "tvb"},
    };
    // The cases pin single cells, including the Finnish column, which carries both the "center"
    // spelling and the other default extension.
    for (const Case& c : cases) {
        ASSERT_EQ(rows.count(c.key), 1u) << c.key;
        EXPECT_EQ(rows[c.key]->Cells[size_t(c.column)], QString::fromLatin1(c.cell)) << c.key;
    }
    // The companion program's path: English and French to Spanish, no others.
    const auto& path = rows["<KVTTagloftPath+File>"]->Cells;
    for (int c = English; c <= Greek; ++c) {
        // A cell is filled for English and for columns 2 to 6; every other column up to Greek must
        // be empty.
        const bool filled = c == English || (c >= 2 && c <= 6);
        EXPECT_EQ(path[size_t(c)].isEmpty(), !filled) << ColumnName(c);
        if (filled) {
            EXPECT_TRUE(path[size_t(c)].endsWith(".exe")) << path[size_t(c)].toStdString();
        }
    }
}

TEST(DictionaryTranslations, EveryTextTheProgramTranslatesHasARow)
{
    std::map<QString, const TIvDictionary::TRow*> rows;
    for (const auto& row : Dictionary().Rows())
        rows.emplace(Key(row), &row);
    // The literal texts the program's code hands to the translation.
    const QRegularExpression call(R"re(\b(?:Tr|Translate)\("((?:[^"\\]|\\.)*)"\))re");
    int found = 0;
    for (const char* layer : {"app", "components", "model", "platform"}) {
        // The sources lie two levels above the test fixtures.
        const QDir folder(QStringLiteral(TAVRUNE_FIXTURES "/../../") + layer);
        // entryList reads only the files directly in each folder, so .cpp files in subfolders are
        // not scanned.
        for (const QString& name : folder.entryList({"*.cpp"}, QDir::Files)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QString code = QString::fromUtf8(file.readAll());
            for (auto it = call.globalMatch(code); it.hasNext();) {
                QString key = it.next().captured(1);
                key.replace("\\n", "\n").replace("\\\\", "\\").replace("\\\"", "\"");
                // Registry paths are looked up but have no row of their own.
                if (key.startsWith("Software\\"))
                    continue;
                ++found;
                // Every key found must have exactly one row. Only keys outside InternalKeys must
                // also have a filled cell in each checked column.
                ASSERT_EQ(rows.count(key), 1u) << name.toStdString() << ": \"" << key.toStdString() << "\"";
                if (InternalKeys.contains(key))
                    continue;
                for (int c = English; c <= LastTranslated; ++c)
                    EXPECT_FALSE(rows[key]->Cells[size_t(c)].isEmpty()) << ColumnName(c) << ": " << key.toStdString();
            }
        }
    }
    // The lower bound fails the test if the scan finds almost nothing, for example when the source
    // folders are not where the path points.
    EXPECT_GE(found, 20);
}
