/*
 * Checks that TStringList splits text into lines, joins them back and range-checks its index, and
 * that TruncToInt turns doubles into ints; each case table is walked in a loop, one expectation
 * per case.
 */
#include "platform/Exception.h"
#include "platform/text/StringList.h"
#include "platform/drawing/TruncToInt.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(StringList, TextFollowsTheLineRules)
{
    struct Case {
        AnsiString text;
        std::vector<AnsiString> lines;
    };
    // Lines end at CR LF, a lone LF or a lone CR; a final ending adds no empty line, LF then CR
    // ends two lines, and a NUL byte ends the text.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"\r\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {AnsiString("a\r\nb\0c", 6), {"a", "b"}},
        {"\xe9t\xe9", {"\xe9t\xe9"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        // A line left over from before shows that SetText replaces the list rather than appending
        // to it.
        list.Add("old");
        list.SetText(c.text);
        ASSERT_EQ(list.Count(), int(c.lines.size())) << c.text;
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list[i], c.lines[size_t(i)]);
    }
    TStringList list;
    EXPECT_EQ(list.Text(), "");
    list.Add("one");
    list.Add("");
    list.Insert(0, "zero");
    EXPECT_EQ(list.Text(), "zero\r\none\r\n\r\n");
    EXPECT_EQ(list.IndexOf("ONE"), 1);
    EXPECT_EQ(list.IndexOf("two"), -1);
    list.Delete(2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_THROW(list.Delete(2), Exception);
    EXPECT_THROW(list.Insert(3, "x"), Exception);
}

TEST(TruncToInt, TruncatesTowardZeroAndSaturates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {
        {-168.379, -168}, {2.9999, 2},     {-0.5, 0},       {0.0, 0},         {nan, 0},
        {inf, INT_MAX},   {-inf, INT_MIN}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {2147483647.5, INT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(TruncToInt(c.value), c.expected) << c.value;
}
