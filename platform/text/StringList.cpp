/*
 * Keeps an ordered list of 8-bit lines with index-checked editing, ASCII case-insensitive search
 * and conversion to and from CRLF text. Each editing method here ends with Touch. Touch stamps the
 * list with a revision taken from one counter shared by all lists, so a changed revision shows the
 * list was edited since it was last seen.
 */
#include "platform/text/StringList.h"
#include "platform/Exception.h"
#include <algorithm>
#include <atomic>
#include <iterator>

namespace {
const char* const kIndexError = "List index out of bounds";

// Shared by every list and atomic, so no two edits anywhere get the same revision; the first one
// gets 1.
std::atomic<uint64_t> gLastRevision{0};

// Only a to z are folded to upper case; bytes from 0x80 up must match exactly.
bool SameTextAscii(const AnsiString& a, const AnsiString& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = x - 'a' + 'A';
        if (y >= 'a' && y <= 'z')
            y = y - 'a' + 'A';
        if (x != y)
            return false;
    }
    return true;
}
}

void TStringList::Touch()
{
    FRevision = ++gLastRevision;
}

int TStringList::Add(const AnsiString& s)
{
    FLines.push_back(s);
    Touch();
    return Count() - 1;
}

void TStringList::Insert(int index, const AnsiString& s)
{
    // An index equal to Count is allowed and appends the line.
    if (index < 0 || index > Count())
        throw Exception(kIndexError);
    FLines.insert(FLines.begin() + index, s);
    Touch();
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw Exception(kIndexError);
    FLines.erase(FLines.begin() + index);
    Touch();
}

int TStringList::IndexOf(const AnsiString& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameTextAscii(FLines[size_t(i)], s))
            return i;
    return -1;
}

void TStringList::AddStrings(const TStringList& other)
{
    // Copying first keeps adding a list to itself valid, since a vector cannot insert a range of
    // its own elements.
    std::vector<AnsiString> copy = other.FLines;
    FLines.insert(FLines.end(), copy.begin(), copy.end());
    Touch();
}

// The first min(count, lines) lines overwrite the range in place, then the surplus is inserted or
// the leftover range erased. For count 3 with one new line, that line replaces the first and the
// next two are erased.
void TStringList::Replace(int index, int count, std::vector<AnsiString> lines)
{
    // The sum is taken in size_t so that large index and count values do not overflow int.
    if (index < 0 || count < 0 || size_t(index) + size_t(count) > FLines.size())
        throw Exception(kIndexError);
    const auto at = FLines.begin() + index;
    const size_t common = std::min(size_t(count), lines.size());
    std::move(lines.begin(), lines.begin() + ptrdiff_t(common), at);
    if (lines.size() > size_t(count))
        FLines.insert(at + ptrdiff_t(common), std::make_move_iterator(lines.begin() + ptrdiff_t(common)),
                      std::make_move_iterator(lines.end()));
    else
        FLines.erase(at + ptrdiff_t(common), at + count);
    Touch();
}

AnsiString TStringList::Text() const
{
    AnsiString text;
    for (const AnsiString& line : FLines) {
        text += line;
        // Every line, the last too, ends with CRLF, so an empty list gives an empty text.
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(const AnsiString& text)
{
    FLines.clear();
    // Text after the first NUL byte is ignored.
    size_t end = std::min(text.find('\0'), text.size());
    size_t pos = 0;
    while (pos < end) {
        size_t stop = pos;
        while (stop < end && text[stop] != '\r' && text[stop] != '\n')
            ++stop;
        FLines.push_back(text.substr(pos, stop - pos));
        pos = stop;
        // CR, LF or CRLF each end one line, and a final terminator adds no empty line: "a\r\n"
        // gives one line, "a\n\rb" gives "a", "" and "b".
        if (pos < end && text[pos] == '\r')
            ++pos;
        if (pos < end && text[pos] == '\n')
            ++pos;
    }
    Touch();
}
