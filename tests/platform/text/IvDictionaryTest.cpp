// The dictionary's file format, its lookup rule and the language mapping.
#include "platform/Exception.h"
#include "platform/text/IvDictionary.h"
#include <gtest/gtest.h>

namespace {
// Key, Form and Component come before the thirteen language cells, English to Greek, so a full row
// has 16 cells and a row with 17 is rejected.
const QByteArray DictionaryHeader =
    "Key\tForm\tComponent\tEnglish\tDutch\tFrench\tGerman\tItalian\tPortuguese\tSpanish\t"
    "Polish\tSwedish\tNorwegian\tDanish\tFinnish\tGreek\n";

// A row with the given English (column 0) and Finnish (column 11) cells.
QByteArray Row(const QByteArray& key, const QByteArray& en, const QByteArray& fi, const QByteArray& form = "",
               const QByteArray& component = "")
{
    QByteArray row = key + '\t' + form + '\t' + component + '\t' + en;
    // Ten empty cells after English reach Finnish at column 11; the closing tab leaves Greek
    // empty, so every row built here has all 16 cells.
    for (int c = 1; c < 11; ++c)
        row += '\t';
    return row + '\t' + fi + "\t\n";
}
}

TEST(IvDictionaryTest, LooksUpWholeTextsInTheCurrentColumn)
{
    TIvDictionary d;
    d.LoadFromData(DictionaryHeader + Row("Open", "Open it", "Avaa") + Row("Empty", "", "") +
                   Row("Line\\nbreak\\ttab\\\\", "x\\r\\ny", ""));
    ASSERT_EQ(d.Rows().size(), 3u);
    EXPECT_EQ(d.Rows()[2].Key, "Line\nbreak\ttab\\");

    d.SetLanguageId(LANG_ENGLISH);
    EXPECT_EQ(d.Translate("Open"), "Open it");
    EXPECT_EQ(d.Translate("Line\nbreak\ttab\\"), "x\r\ny");
    EXPECT_EQ(d.Translate("Open "), "Open ");  // only whole texts match
    EXPECT_EQ(d.Translate("open"), "open");    // and case counts
    EXPECT_EQ(d.Translate("Empty"), "Empty");  // an empty cell gives the text
    EXPECT_EQ(d.Translate("Unknown"), "Unknown");
    d.SetLanguageId(LANG_FINNISH);
    EXPECT_EQ(d.Translate("Open"), "Avaa");
    EXPECT_EQ(d.CurrentColumn(), 11);
    d.SetLanguageId(LANG_GERMAN);  // empty German cell
    EXPECT_EQ(d.Translate("Open"), "Open");
    d.SetLanguageId(17);  // a language without a column reads English
    EXPECT_EQ(d.CurrentColumn(), 0);
    EXPECT_EQ(d.Translate("Open"), "Open it");
}

TEST(IvDictionaryTest, ConvertsUtf8CellsToWindows1252)
{
    TIvDictionary d;
    d.SetLanguageId(LANG_ENGLISH);
    // Cells are read as UTF-8, but with English selected Translate takes and gives Windows-1252
    // bytes, so é is 0xE9 in the key and the euro sign comes back as 0x80.
    d.LoadFromData(DictionaryHeader + Row("Caf\xc3\xa9", "Caf\xc3\xa9 \xe2\x82\xac", ""));
    EXPECT_EQ(d.Translate("Caf\xe9"), "Caf\xe9 \x80");
}

TEST(IvDictionaryTest, PrefersTheRowWithoutContextsForAKey)
{
    TIvDictionary d;
    d.SetLanguageId(LANG_ENGLISH);
    d.LoadFromData(DictionaryHeader + Row("Print", "Form print", "", "TMainForm", "PrintButton") +
                   Row("Print", "Plain", "") + Row("Print", "Later", "") +
                   Row("Save", "Form save", "", "TMainForm", "SaveButton"));
    // Of the three Print rows, the first one without a form or component wins over both the
    // context row before it and the plain row after it; Save has only a context row, so that row
    // is used.
    EXPECT_EQ(d.Translate("Print"), "Plain");
    EXPECT_EQ(d.Translate("Save"), "Form save");
}

TEST(IvDictionaryTest, ShortRowsAndWindowsLineEndsAreTaken)
{
    TIvDictionary d;
    d.SetLanguageId(LANG_ENGLISH);
    // The header may be shorter than the full one, CR LF ends a line just as LF does, an empty
    // line is not a row, and a row with only a key translates to the text itself.
    d.LoadFromData("Key\tForm\r\nA\t\t\tB\r\n\nC\n");
    ASSERT_EQ(d.Rows().size(), 2u);
    EXPECT_EQ(d.Translate("A"), "B");
    EXPECT_EQ(d.Translate("C"), "C");
}

TEST(IvDictionaryTest, RejectsMalformedTextAndKeepsItsRows)
{
    TIvDictionary d;
    d.SetLanguageId(LANG_ENGLISH);
    d.LoadFromData(DictionaryHeader + Row("Open", "Open it", ""));
    const QByteArray bad[] = {
        "",                                                    // no header
        "Open\t\t\tx\n",                                       // no header
        DictionaryHeader + "A\t\t\tbad \\q escape\n",          // unknown escape
        DictionaryHeader + "A\t\t\ttrailing\\",                // escape cut off
        DictionaryHeader + "A" + QByteArray(16, '\t') + "\n",  // 17 cells
    };
    for (const QByteArray& text : bad) {
        // Each failed load throws and keeps the rows of the last good load, so Open is still
        // found.
        EXPECT_THROW(d.LoadFromData(text), Exception) << text.toStdString();
        EXPECT_EQ(d.Translate("Open"), "Open it");
    }
    EXPECT_THROW(d.LoadFromFile("/nonexistent/Dictionary.tsv"), Exception);
}

TEST(IvDictionaryTest, MapsLocalesToTheColumnsLanguageIds)
{
    // Both Norwegian variants share one id; the C locale and a language without a column map to 0.
    const std::pair<QLocale::Language, int> cases[] = {
        {QLocale::English, 9},
        {QLocale::Dutch, 19},
        {QLocale::French, 12},
        {QLocale::German, 7},
        {QLocale::Italian, 16},
        {QLocale::Portuguese, 22},
        {QLocale::Spanish, 10},
        {QLocale::Polish, 21},
        {QLocale::Swedish, 29},
        {QLocale::NorwegianBokmal, 20},
        {QLocale::NorwegianNynorsk, 20},
        {QLocale::Danish, 6},
        {QLocale::Finnish, 11},
        {QLocale::Greek, 8},
        {QLocale::C, 0},
        {QLocale::Japanese, 0},
    };
    for (auto [language, id] : cases)
        EXPECT_EQ(PrimaryLanguageIdOf(language), id) << QLocale::languageToString(language).toStdString();

    // Every column's language id leads to that column.
    TIvDictionary d;
    // Walks every language column to show that its id selects that very column.
    for (int c = 0; c < DictionaryLanguageCount; ++c) {
        d.SetLanguageId(DictionaryLanguages()[size_t(c)].Id);
        EXPECT_EQ(d.CurrentColumn(), c);
    }
    // By the header order, column 7 is Polish and column 12 is Greek.
    EXPECT_EQ(DictionaryLanguages()[7].CodePage, 1250);
    EXPECT_EQ(DictionaryLanguages()[12].CodePage, 1253);
}

TEST(IvDictionaryTest, KeepsCellsInUnicodeAndAnswersInTheColumnsCodePage)
{
    TIvDictionary d;
    // Seven tabs after the English Print reach the Polish cell at column 7, and five more reach
    // the Greek cell at column 12.
    QByteArray row = "Print\t\t\tPrint\t\t\t\t\t\t\t" + QString::fromUtf8("Drukuj łączność").toUtf8() + "\t\t\t\t\t" +
                     QString::fromUtf8("Εκτύπωση").toUtf8() + "\n";
    d.LoadFromData(DictionaryHeader + row);
    d.SetLanguageId(LANG_POLISH);
    EXPECT_EQ(d.CodePage(), 1250);
    EXPECT_EQ(d.Rows()[0].Cells[7], QString::fromUtf8("Drukuj łączność"));
    // Translate converts the Unicode cell into the current column's code page, here 1250, while
    // TranslateText returns the cell itself.
    EXPECT_EQ(d.Translate("Print"), "Drukuj \xb3\xb9\x63zno\x9c\xe6");
    EXPECT_EQ(d.TranslateText(QStringLiteral("Print")), QString::fromUtf8("Drukuj łączność"));
    d.SetLanguageId(LANG_GREEK);
    EXPECT_EQ(d.CodePage(), 1253);
    EXPECT_EQ(d.Translate("Print"), "\xc5\xea\xf4\xfd\xf0\xf9\xf3\xe7");
    d.SetLanguageId(LANG_GERMAN);  // empty cell: the text itself
    EXPECT_EQ(d.TranslateText(QStringLiteral("Print")), QStringLiteral("Print"));
    // A text with no row comes back exactly as given, whatever its characters.
    EXPECT_EQ(d.TranslateText(QString::fromUtf8("Prīnt")), QString::fromUtf8("Prīnt"));
}
