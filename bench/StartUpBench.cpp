// Start-up time under a real X server: from the program's exec until its
// main window is mapped (exposed) and has painted itself (the program says
// so on its output), for the designer with the sample design on its
// command line and without it, beside an empty Qt main window and one with
// a label, in one run (medians of alternating runs). Without a DISPLAY the
// benchmark starts an Xvfb of its own.
//   StartUpBench [runs]
#include "app/RunProgram.h"
#include "model/ModelSet.h"
#include "BenchSmoke.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// An empty main window, or with withText one line of text in it (which
// makes Qt set up its fonts, as every window with text must).
int EmptyWindow(int argc, char** argv, bool withText)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    if (withText)
        window.setCentralWidget(new QLabel(QStringLiteral("Label"), &window));
    window.show();
    // The same wait as the designer's: mapped, then painted.
    QuitWhenShown(window);
    return app.exec();
}

// Starts an Xvfb on a free display; its process, or nullptr.
std::unique_ptr<QProcess> StartXvfb(QString& display)
{
    for (int n = 90; n < 120; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
            QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        auto xvfb = std::make_unique<QProcess>();
        xvfb->start(QStringLiteral("Xvfb"),
                    {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb->waitForStarted(5000))
            return nullptr;
        for (int i = 0; i < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
            QThread::msleep(50);
        display = QStringLiteral(":%1").arg(n);
        return xvfb;
    }
    return nullptr;
}

double RunMs(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    // The time until the program says its window has painted itself; its
    // shutting down afterwards is not counted.
    double shown = -1;
    while (shown < 0 && process.waitForReadyRead(60000))
        if (process.readAllStandardOutput().contains("shown"))
            shown = double(timer.nsecsElapsed()) / 1e6;
    if (!process.waitForFinished(60000) || process.exitCode() != 0 || shown < 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return -1;
    }
    return shown;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--empty-window")
        return EmptyWindow(argc, argv, false);
    if (argc > 1 && QByteArray(argv[1]) == "--text-window")
        return EmptyWindow(argc, argv, true);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 && argv[1][0] != '-' ? std::max(1, QByteArray(argv[1]).toInt()) : BenchCount(11);
    QTemporaryDir dir;
    const QString design = dir.filePath(QStringLiteral("sample.tvd"));
    QFile::copy(QString::fromLatin1(SampleDesignResource), design);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString display = env.value(QStringLiteral("DISPLAY"));
    std::unique_ptr<QProcess> xvfb;
    if (display.isEmpty()) {
        xvfb = StartXvfb(display);
        if (!xvfb) {
            std::fprintf(stderr, "no DISPLAY and no Xvfb could be started\n");
            return 1;
        }
    }
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TAVRUNE_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("TAVRUNE_DATA_DIR"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    const QString designer = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/TavruneLite");
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> full, bare, empty, text;
    for (int i = 0; i < runs; ++i) {
        empty.push_back(RunMs(self, {QStringLiteral("--empty-window")}, env));
        text.push_back(RunMs(self, {QStringLiteral("--text-window")}, env));
        full.push_back(RunMs(designer, {design}, env));
        bare.push_back(RunMs(designer, {}, env));
        if (empty.back() < 0 || text.back() < 0 || full.back() < 0 || bare.back() < 0)
            return 1;
    }
    const double e = Median(empty), t = Median(text), f = Median(full), b = Median(bare);
    std::printf("start-up until mapped and painted on %s, median of %d runs\n", qPrintable(display), runs);
    std::printf("  empty Qt main window          %8.1f ms\n", e);
    std::printf("  Qt main window with a label   %8.1f ms   (%.2f x the empty window)\n", t, t / e);
    std::printf("  designer without a design     %8.1f ms   (%.2f x the empty window, %.2f x the label window)\n", b,
                b / e, b / t);
    std::printf(
        "  designer with the sample      %8.1f ms   (%.2f x the empty window, %.2f x the label window; "
        "aim: at most 2 x the empty window)\n",
        f, f / e, f / t);
    if (xvfb) {
        xvfb->terminate();
        xvfb->waitForFinished(5000);
    }
    return 0;
}
