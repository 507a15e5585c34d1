#include "app/MemoLines.h"
#include "platform/text/StringList.h"
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <numeric>

namespace {

// Characters the box's plain text turns into line breaks: paragraph and
// line separators and the frame marks.
bool BreaksLine(QChar c)
{
    const char16_t u = c.unicode();
    return u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1;
}

// A block's text as the box's plain text gives it: breaks as "\n", a
// no-break space as a space.
QString PlainText(QString text)
{
    for (QChar& c : text) {
        if (BreaksLine(c))
            c = u'\n';
        else if (c.unicode() == QChar::Nbsp)
            c = u' ';
    }
    return text;
}

// The text as the label holds it.
QString Held(const QString& plain)
{
    return AnsiToQString(QStringToAnsi(plain));
}

}  // namespace

TMemoLines::TMemoLines(QPlainTextEdit* memo) : FMemo(memo)
{
    Follow();
}

TMemoLines::~TMemoLines()
{
    QObject::disconnect(FConnection);
}

void TMemoLines::Follow()
{
    QObject::disconnect(FConnection);
    FDocument = FMemo->document();
    FBlocks = FDocument->blockCount();
    FConnection = QObject::connect(FDocument, &QTextDocument::contentsChange, FMemo,
                                   [this](int position, int, int added) { ContentsChange(position, added); });
    FKnown = false;
    FPending = false;
}

void TMemoLines::ContentsChange(int position, int added)
{
    // The blocks of the changed part as the document is now; positions are
    // kept inside the document, whose last character is the end of its
    // last block.
    const int end = std::max(0, FDocument->characterCount() - 1);
    const int first = FDocument->findBlock(std::clamp(position, 0, end)).blockNumber();
    const int last = FDocument->findBlock(std::clamp(position + std::max(added, 0), 0, end)).blockNumber();
    const int blocks = FDocument->blockCount();
    const int delta = blocks - FBlocks;
    FBlocks = blocks;
    // The part replaced at least the block the change began in.
    if (first < 0 || last < first || last - delta < first)
        FUnplaced = true;
    if (!FPending) {
        FFirst = first;
        FLast = last;
    } else {
        // Both changes lie within the blocks from the first start to the
        // later end (the earlier end moved by the blocks this one added).
        FFirst = std::min(FFirst, first);
        FLast = std::max(FLast + delta, last);
    }
    FPending = true;
}

TMemoLines::TBlockLines TMemoLines::Convert(int first, int last)
{
    TBlockLines result;
    QTextBlock block = FDocument->findBlockByNumber(first);
    for (int number = first; number <= last && block.isValid(); ++number, block = block.next()) {
        const QString plain = PlainText(block.text());
        const bool lastBlock = !block.next().isValid();
        const size_t before = result.Lines.size();
        QString held;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= plain.size(); ++i) {
            if (i < plain.size() && plain[i] != u'\n')
                continue;
            AnsiString line = QStringToAnsi(QStringView(plain).mid(start, i - start).toString());
            FConverted += i - start;
            if (line.find('\0') != AnsiString::npos || line.find_first_of("\r\n") != AnsiString::npos)
                result.Unusual = true;
            if (start > 0)
                held += u'\n';
            held += AnsiToQString(line);
            result.Lines.push_back(std::move(line));
            start = i + 1;
        }
        // A trailing break adds no line, and an empty text gives none.
        if (lastBlock && result.Lines.back().empty())
            result.Lines.pop_back();
        result.PerBlock.push_back(int(result.Lines.size() - before));
        if (held != plain)
            result.Held.push_back({block.position(), plain, held});
    }
    return result;
}

void TMemoLines::Rewrite(const std::vector<TBlockLines::THeld>& held)
{
    // Where the caret and its anchor land: after the same characters as
    // the label holds them.
    const QTextCursor caret = FMemo->textCursor();
    auto map = [&](int position) {
        int shift = 0;
        for (const TBlockLines::THeld& h : held) {
            const int length = int(h.Plain.size());
            if (position <= h.Position)
                break;
            if (position <= h.Position + length) {
                const QString prefix = Held(h.Plain.left(position - h.Position));
                return h.Position + shift + int(std::min(prefix.size(), h.Held.size()));
            }
            shift += int(h.Held.size()) - length;
        }
        return position + shift;
    };
    const int anchor = map(caret.anchor()), position = map(caret.position());
    // The memo's own change handler must not see this rewrite (the lines
    // still follow it through the document's change).
    const QSignalBlocker quiet(FMemo);
    // One edit of the document, so that undo brings back what was typed;
    // the blocks from the last, so that the earlier ones stay in place.
    QTextCursor edit(FDocument);
    edit.beginEditBlock();
    for (auto h = held.rbegin(); h != held.rend(); ++h) {
        edit.setPosition(h->Position);
        edit.setPosition(h->Position + int(h->Plain.size()), QTextCursor::KeepAnchor);
        edit.insertText(h->Held);
    }
    edit.endEditBlock();
    QTextCursor moved(FDocument);
    moved.setPosition(std::min(anchor, FDocument->characterCount() - 1));
    moved.setPosition(std::min(position, FDocument->characterCount() - 1), QTextCursor::KeepAnchor);
    FMemo->setTextCursor(moved);
}

bool TMemoLines::Replace(TStringList& lines, int first, int count, std::vector<AnsiString>& fresh)
{
    if (size_t(count) == fresh.size()) {
        bool same = true;
        for (int i = 0; i < count && same; ++i)
            same = lines[first + i] == fresh[size_t(i)];
        if (same)
            return false;
    }
    lines.Replace(first, count, std::move(fresh));
    return true;
}

bool TMemoLines::Update(const void* owner, TStringList& lines)
{
    if (FMemo->document() != FDocument)
        Follow();
    const bool follows = FKnown && owner == FOwner && lines.Revision() == FRevision;
    if (follows && !FPending)
        return false;
    bool changed = false;
    for (int round = 0;; ++round) {
        const int blocks = FDocument->blockCount();
        const int known = int(FLinesPerBlock.size());
        // The lines of the changed blocks replace those the blocks gave
        // before; without that knowledge every block is converted.
        bool partial = follows && FPending && !FUnplaced && FFirst >= 0 && FLast < blocks;
        const int oldLast = FLast - (blocks - known);
        int firstLine = 0, oldLines = 0;
        if (partial && oldLast >= FFirst && oldLast < known) {
            firstLine = std::accumulate(FLinesPerBlock.begin(), FLinesPerBlock.begin() + FFirst, 0);
            oldLines = std::accumulate(FLinesPerBlock.begin() + FFirst, FLinesPerBlock.begin() + oldLast + 1, 0);
            partial = firstLine + oldLines <= lines.Count();
        } else {
            partial = false;
        }
        TBlockLines fresh = partial ? Convert(FFirst, FLast) : Convert(0, blocks - 1);
        if (!fresh.Held.empty() && round == 0) {
            // Shown as held, the changed part is converted once more.
            Rewrite(fresh.Held);
            continue;
        }
        if (fresh.Unusual) {
            // A NUL ends the text: only the whole text split as a string
            // list splits it gives the lines, and the blocks do not tell
            // which lines they gave.
            TStringList whole;
            whole.SetText(QStringToAnsi(FDocument->toPlainText()));
            std::vector<AnsiString> all;
            for (int i = 0; i < whole.Count(); ++i)
                all.push_back(whole[i]);
            changed = Replace(lines, 0, lines.Count(), all);
            FKnown = false;
        } else if (partial) {
            changed = Replace(lines, firstLine, oldLines, fresh.Lines);
            FLinesPerBlock.erase(FLinesPerBlock.begin() + FFirst, FLinesPerBlock.begin() + oldLast + 1);
            FLinesPerBlock.insert(FLinesPerBlock.begin() + FFirst, fresh.PerBlock.begin(), fresh.PerBlock.end());
            FKnown = true;
        } else {
            changed = Replace(lines, 0, lines.Count(), fresh.Lines);
            FLinesPerBlock = std::move(fresh.PerBlock);
            FKnown = true;
        }
        break;
    }
    FOwner = owner;
    FRevision = lines.Revision();
    FPending = false;
    FUnplaced = false;
    FBlocks = FDocument->blockCount();
    return changed;
}
