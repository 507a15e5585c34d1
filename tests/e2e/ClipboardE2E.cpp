// The clipboard shared with another program on a real X display: the main
// window is shown on the display named by DISPLAY (QT_QPA_PLATFORM=xcb),
// its copy and paste commands run through their handlers, and xclip reads
// and offers clipboard content as a separate process. Pictures another
// program offers are read by the program's own bounded readers. Run by
// tests/e2e/clipboard.sh, which starts the X server.
//   e2e_ClipboardE2E <folder for screenshots>
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "support/EventWait.h"
#include "support/MainFormFixture.h"
#include "support/PixelImages.h"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

int g_failures = 0;

void Check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok)
        ++g_failures;
}

// Runs xclip to its end while this program keeps answering the X server
// (it owns the selection xclip reads); returns what xclip printed.
QByteArray RunXclip(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xclip"), args);
    if (!ProcessEventsUntil([&] { return p.state() == QProcess::NotRunning; }, 10000)) {
        p.kill();
        p.waitForFinished();
        std::printf("xclip %s did not finish\n", qPrintable(args.join(QLatin1Char(' '))));
    }
    return p.readAllStandardOutput();
}

// Starts xclip serving input on the clipboard in the foreground, so that
// this program can end it by its own process.
void StartXclipServing(QProcess& p, const QStringList& typeArgs, const QByteArray& input)
{
    QStringList args{QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")};
    args << typeArgs << QStringLiteral("-i");
    p.start(QStringLiteral("xclip"), args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
}

// Figures of this process's memory (/proc/self/status), in bytes.
int64_t StatusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

int64_t ResidentBytes()
{
    return StatusBytes("VmRSS:");
}

int64_t PeakResidentBytes()
{
    return StatusBytes("VmHWM:");
}

// The peak starts again from what the process holds now.
void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void StopXclip(QProcess& p)
{
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString artefacts = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(artefacts);
    QClipboard* clipboard = QGuiApplication::clipboard();

    TMainFormFixture f;
    TMainForm& form = f.Form();
    form.show();
    Check(ProcessEventsUntil([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, 5000),
          "the window is shown");
    form.SetNotebookPage(QStringLiteral("MainPage"));
    TModel* face = form.CurrentModel();

    // 1. A two-line text copied here, read by xclip.
    auto* text = new TTextObject();
    text->Lines().Add("A");
    text->Lines().Add("B");
    face->AddText(text);
    form.Document().Select(text);
    form.CopyButtonClick();
    const QByteArray read = RunXclip({QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
    std::printf("xclip read: \"%s\"\n", read.toPercentEncoding().constData());
    Check(read == QByteArray("A\r\nB\r\n"), "xclip reads the copied text with CR LF line ends");
    const QByteArray targets = RunXclip({QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                         QStringLiteral("-o"), QStringLiteral("-t"), QStringLiteral("TARGETS")});
    Check(targets.contains("application/x-tavrune-component"), "the program's own format is offered beside the text");
    form.Document().Remove(face, text);

    // 2. A PNG offered by xclip, pasted as an opaque clipart of its pixels.
    QTemporaryDir tmp;
    const QImage picture = NoiseImage(30, 20);
    const QString png = tmp.path() + QStringLiteral("/picture.png");
    picture.save(png, "PNG");
    QFile pngFile(png);
    pngFile.open(QIODevice::ReadOnly);
    QProcess picturesServer;
    StartXclipServing(picturesServer, {QStringLiteral("-t"), QStringLiteral("image/png")}, pngFile.readAll());
    Check(ProcessEventsUntil(
              [&] {
                  const QMimeData* data = clipboard->mimeData();
                  return data && data->hasImage() && !clipboard->ownsClipboard();
              },
              5000),
          "the PNG from xclip is on the clipboard");
    form.PasteButtonClick();
    StopXclip(picturesServer);
    const bool oneClipart = face->GetClipartCount() == 1;
    Check(oneClipart, "the paste adds one clipart");
    if (oneClipart) {
        TClipartObject* clipart = face->GetClipart(0);
        Check(clipart->GetBitmap()->Image() == picture, "the clipart holds the picture's pixels");
        Check(!clipart->GetTransparent(), "the clipart is opaque");
        Check(clipart->IsSelected(), "the clipart is selected");
    }
    QCoreApplication::processEvents();
    form.grab().save(artefacts + QStringLiteral("/clipboard-picture.png"));

    // 2b. 81 bytes of GIF offered by xclip whose screen is 2048 x 63744
    // pixels (a 522 MB canvas), pasted after a picture was imported as a
    // user does: refused from its header, nothing added, the memory left
    // as it was.
    const QString imported = tmp.path() + QStringLiteral("/imported.png");
    NoiseImage(8, 8).save(imported, "PNG");
    Check(form.AddClipartImage(QFile::encodeName(imported).toStdString()), "a picture is imported");
    const int cliparts = face->GetClipartCount();
    QProcess bombServer;
    StartXclipServing(bombServer, {QStringLiteral("-t"), QStringLiteral("image/gif")},
                      QByteArray::fromHex("474946383961000800f9800000000000ffffff2c0000000000000000000000424d14040047"
                                          "494638396100080000800000000000ffffff2c00424d140468d19a0190610000000068d1"
                                          "9a01906177626d00"));
    Check(ProcessEventsUntil(
              [&] {
                  const QMimeData* data = clipboard->mimeData();
                  return data && data->hasImage() && !clipboard->ownsClipboard();
              },
              5000),
          "the GIF from xclip is on the clipboard");
    ResetPeakMemory();
    const int64_t before = ResidentBytes();
    form.PasteButtonClick();
    const int64_t grown = PeakResidentBytes() - before;
    StopXclip(bombServer);
    std::printf("GIF paste: peak %lld MiB above what the program held\n", (long long)(grown >> 20));
    Check(face->GetClipartCount() == cliparts, "the GIF adds no clipart");
    Check(grown < (int64_t(64) << 20), "the GIF's canvas takes no memory");

    // 3. Text offered by xclip, pasted as a text object of its lines.
    QProcess textServer;
    StartXclipServing(textServer, {}, QByteArray("one\ntwo\n"));
    Check(ProcessEventsUntil(
              [&] { return !clipboard->ownsClipboard() && clipboard->text() == QStringLiteral("one\ntwo\n"); }, 5000),
          "the text from xclip is on the clipboard");
    form.PasteButtonClick();
    StopXclip(textServer);
    const bool oneText = face->GetTextCount() == 1;
    Check(oneText, "the paste adds one text");
    if (oneText) {
        TTextObject* pasted = face->GetText(0);
        Check(
            pasted->Lines().Count() == 2 && pasted->Lines().Strings(0) == "one" && pasted->Lines().Strings(1) == "two",
            "the text holds the two lines");
        Check(pasted->GetLeft() == 0 && pasted->GetTop() == 0, "the text is at the face's corner");
        Check(pasted->IsSelected(), "the text is selected");
    }
    QCoreApplication::processEvents();
    form.grab().save(artefacts + QStringLiteral("/clipboard-text.png"));

    std::printf("%s\n", g_failures ? "clipboard: FAILED" : "clipboard: all checks passed");
    return g_failures ? 1 : 0;
}
