#pragma once
// A list of 8-bit strings with the class library's line rules: Text joins
// the lines, each followed by CR LF; setting Text splits at CR LF, CR or LF,
// an empty text gives no line and a trailing line break adds no empty line.
// A NUL byte ends the text.
#include "platform/text/AnsiString.h"
#include <cstdint>
#include <vector>

class TStringList {
public:
    int Count() const { return int(FLines.size()); }
    const AnsiString& operator[](int index) const { return FLines.at(size_t(index)); }
    const AnsiString& Strings(int index) const { return FLines.at(size_t(index)); }
    void SetString(int index, const AnsiString& s)
    {
        FLines.at(size_t(index)) = s;
        Touch();
    }

    int Add(const AnsiString& s);
    void Insert(int index, const AnsiString& s);
    void Delete(int index);
    void Clear()
    {
        FLines.clear();
        Touch();
    }
    // Puts the lines in the place of count lines from index on.
    void Replace(int index, int count, std::vector<AnsiString> lines);
    // Index of the first line equal to s ignoring ASCII case, or -1.
    int IndexOf(const AnsiString& s) const;
    void AddStrings(const TStringList& other);
    void Assign(const TStringList& other)
    {
        FLines = other.FLines;
        FRevision = other.FRevision;
    }

    AnsiString Text() const;
    void SetText(const AnsiString& text);

    // Nesting counter of bulk changes.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate()
    {
        if (FUpdateCount > 0)
            --FUpdateCount;
    }
    int UpdateCount() const { return FUpdateCount; }

    // Names the lines' present content: every change gives the list a
    // number no list had before, and a copy takes its source's number, so
    // equal numbers mean equal lines (what caches of measured lines rely on).
    uint64_t Revision() const { return FRevision; }

private:
    void Touch();

    std::vector<AnsiString> FLines;
    int FUpdateCount = 0;
    uint64_t FRevision = 0;
};
