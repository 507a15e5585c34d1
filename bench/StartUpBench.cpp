// Start-up time: from process start until the designer's full main window
// has painted itself with the sample design loaded from the command line
// (the program says so on its output),
// beside the same for an empty Qt main window, in one run (medians of
// alternating runs, headless).
//   StartUpBench [runs]
#include "model/ModelSet.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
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
    QTimer::singleShot(0, &window, [&window] {
        window.repaint();
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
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
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    QTemporaryDir dir;
    const QString design = dir.filePath(QStringLiteral("sample.tvd"));
    QFile::copy(QString::fromLatin1(SampleDesignResource), design);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TAVRUNE_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("TAVRUNE_DATA_DIR"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    const QString designer = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/TavruneLite");
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> full, empty, text;
    for (int i = 0; i < runs; ++i) {
        empty.push_back(RunMs(self, {QStringLiteral("--empty-window")}, env));
        text.push_back(RunMs(self, {QStringLiteral("--text-window")}, env));
        full.push_back(RunMs(designer, {design}, env));
        if (empty.back() < 0 || text.back() < 0 || full.back() < 0)
            return 1;
    }
    const double e = Median(empty), t = Median(text), f = Median(full);
    std::printf("start-up to a painted window, median of %d runs\n", runs);
    std::printf("  empty Qt main window          %8.1f ms\n", e);
    std::printf("  Qt main window with a label   %8.1f ms   (%.2f x)\n", t, t / e);
    std::printf("  designer with the sample      %8.1f ms   (%.2f x the empty window; goal at most 2 x)\n", f, f / e);
    return 0;
}
