#pragma once
// The text box's text as the lines of the label text it edits, kept in step
// key by key. The box's document says which part of it each edit changed;
// only the blocks of that part are converted to the label's code page and
// put in place of the lines they replace, so a key typed in a text of
// 200,000 lines converts one line. The whole text is converted, once, only
// when the lines are not known to follow the box: another text, or lines
// changed elsewhere since the last key.
//
// The lines are those of the box's plain text split as a string list splits
// it: a line separator (Shift+Enter) breaks a line as a paragraph does, a
// no-break space is a space, an empty text gives no line and a trailing
// break adds no empty line, and a NUL ends the text.
#include "platform/text/AnsiString.h"
#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <vector>

class QPlainTextEdit;
class QTextDocument;
class TStringList;

class TMemoLines {
public:
    // Follows the changes of the box's document from now on.
    explicit TMemoLines(QPlainTextEdit* memo);
    ~TMemoLines();
    TMemoLines(const TMemoLines&) = delete;
    TMemoLines& operator=(const TMemoLines&) = delete;

    // Brings the lines of owner (the text they belong to) up to the box's
    // text; true when the lines changed. Nothing is converted when the box
    // did not change since the last call for the same lines.
    // Letters the code page lacks are first shown in the box as the label
    // holds them (transliterated), in one edit that undo takes back, the
    // caret staying after the same characters; the box's own signals are
    // blocked for that edit.
    bool Update(const void* owner, TStringList& lines);

    // Characters converted to the code page so far.
    int64_t ConvertedCharacters() const { return FConverted; }

private:
    // The lines of a run of blocks in the code page, and how many each
    // block gave.
    struct TBlockLines {
        std::vector<AnsiString> Lines;
        std::vector<int> PerBlock;
        // A line holds a NUL or a line break the conversion made: only the
        // whole text split at once gives its lines.
        bool Unusual = false;
        // Blocks whose letters the code page lacks: first character, plain
        // text, and the text as the label holds it.
        struct THeld {
            int Position;
            QString Plain;
            QString Held;
        };
        std::vector<THeld> Held;
    };

    void Follow();
    void ContentsChange(int position, int added);
    // Converts blocks first to last of the document.
    TBlockLines Convert(int first, int last);
    // Shows the held text of the blocks in the box.
    void Rewrite(const std::vector<TBlockLines::THeld>& held);
    bool Replace(TStringList& lines, int first, int count, std::vector<AnsiString>& fresh);

    QPlainTextEdit* FMemo;
    QTextDocument* FDocument = nullptr;
    QMetaObject::Connection FConnection;
    // The part of the document changed since the lines were made: blocks
    // [FFirst, FLast] of the document now, which took the place of blocks
    // [FFirst, FLast - (blocks now - FLinesPerBlock.size())] of the
    // document the lines were made from.
    bool FPending = false;
    bool FUnplaced = false;  // a change that could not be placed
    int FFirst = 0;
    int FLast = -1;
    int FBlocks = 0;  // blocks of the document after the last change seen
    // What the lines were made from: their owner and revision, and the
    // number of lines each block of the document gave (one unless it holds
    // line separators, none for an empty last block).
    bool FKnown = false;
    const void* FOwner = nullptr;
    uint64_t FRevision = 0;
    std::vector<int> FLinesPerBlock;
    int64_t FConverted = 0;
};
