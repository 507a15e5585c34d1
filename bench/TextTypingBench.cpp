// Typing in the text box of a very long text: one key (a letter typed in
// the middle of the text, pressed and released) until the window has
// painted it (the text box and the label view), for texts of 2,000, 20,000
// and 200,000 lines. Beside it, in pairs, the same key typed in a one-line
// text in a window of its own. The aim: under 50 ms per key at 200,000
// lines on an idle machine. The first key after a text is selected, which
// converts the whole text once, is typed untimed.
//   TextTypingBench [pairs]
#include "app/DesignerPage.h"
#include "app/MainForm.h"
#include "components/LabelView.h"
#include "model/DataModule.h"
#include "model/Model.h"
#include "model/TextObject.h"
#include "platform/application/DialogService.h"
#include "platform/files/MemorySettingsStore.h"
#include "platform/text/StringList.h"
#include "BenchForm.h"
#include "BenchSmoke.h"
#include "PairedRuns.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Counts the label view's paints, so that a key that did not reach the
// label shows.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// A window whose current face holds one selected text of the given lines,
// shown in the text box with the caret in its middle line.
struct TTyping {
    QTemporaryDir Dir;
    std::unique_ptr<TMainForm> Form;
    TTextObject* Text = nullptr;
    TPaintCounter Counter;

    explicit TTyping(int lines)
    {
        Form = MakeBenchForm(Dir.path());
        Form->resize(1200, 900);
        Form->show();
        QCoreApplication::processEvents();
        TModel* face = Form->CurrentModel();
        Text = new TTextObject(nullptr);
        for (int i = 0; i < lines; ++i)
            Text->Lines().Add("Track " + std::to_string(i + 1) + ": a line of the long text");
        face->AddText(Text);
        Form->Document().Select(Text);
        QPlainTextEdit* memo = Form->Designer().TextMemo;
        QTextCursor caret(memo->document()->findBlockByNumber(lines / 2));
        caret.movePosition(QTextCursor::EndOfBlock);
        memo->setTextCursor(caret);
        Form->Designer().LabelView->installEventFilter(&Counter);
        QCoreApplication::processEvents();
        Key();  // the first key converts the whole text
    }

    ~TTyping() { Form.reset(); }

    // One letter typed, until the window has painted it.
    void Key()
    {
        QPlainTextEdit* memo = Form->Designer().TextMemo;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        const int paints = Counter.Paints;
        QApplication::sendEvent(memo, &press);
        QApplication::sendEvent(memo, &release);
        QCoreApplication::processEvents();
        if (Counter.Paints == paints) {
            std::fprintf(stderr, "the label view did not paint the key\n");
            std::exit(1);
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool smoke = BenchSmoke();
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : BenchCount(15);
    auto dmod = std::make_unique<TDMod>(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_ENGLISH);
    TScriptedDialogService dialogs;
    SetDialogService(&dialogs);
    {
        TTyping one(1);
        for (int lines : {2000, 20000, 200000}) {
            if (smoke && lines > 2000)
                break;
            TTyping many(lines);
            char label[64];
            std::snprintf(label, sizeof label, "a key at %d lines", lines);
            TPairedRuns::Measure([&] { many.Key(); }, [&] { one.Key(); }, pairs).Print(label, "at one line", 0);
            // The lines of the text are still those of the box.
            TStringList shown;
            shown.SetText(QStringToAnsi(many.Form->Designer().TextMemo->toPlainText()));
            if (shown.Text() != many.Text->Lines().Text()) {
                std::fprintf(stderr, "the text's lines differ from the box\n");
                return 1;
            }
        }
    }
    SetDialogService(nullptr);
    return 0;
}
