// The pipe-separated file filters as Qt's file dialogs take them, and what
// the real dialog then lists.
#include "platform/application/DialogService.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileFilter, PipeSeparatedPairsBecomeQtFilters)
{
    struct Case {
        const char* given;
        const char* expected;
    };
    // Each label and pattern pair becomes "label (patterns)", with pairs joined by ";;". A "; "
    // between patterns becomes a space, and a lone *.* becomes * so that names without a dot
    // match. An empty string stays empty.
    const Case cases[] = {
        {"Coverwright Files|*.tvd|All Files|*.*", "Coverwright Files (*.tvd);;All Files (*)"},
        {"Image files|*.bmp; *.jpg|All files|*.*", "Image files (*.bmp *.jpg);;All files (*)"},
        // A pattern that only contains "*.*" keeps its own meaning.
        {"Backups|*.*.bak", "Backups (*.*.bak)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFileFilter(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected)) << c.given;
}

// The files the dialog's view shows under the selected filter.
static QStringList Listed(QFileDialog& dialog, int expected)
{
    // Finds the widget dialog's file model and its list view by object name. If either is absent,
    // the result is empty and the caller's expectation fails.
    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!model || !view)
        return {};
    QStringList names;
    QElapsedTimer timer;
    timer.start();
    // The file system model fills its rows asynchronously. Events are pumped in 50 ms slices and
    // the rows re-read until at least the expected count appears or 5 seconds pass; on a
    // shortfall, whatever was listed is returned.
    while (timer.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            names << view->model()->index(r, 0, root).data().toString();
        if (names.size() >= expected)
            break;
    }
    // Sorted, so the comparison does not depend on the view's order.
    names.sort();
    return names;
}

TEST(FileFilter, AllFilesListsANameWithoutADot)
{
    QTemporaryDir dir;
    for (const char* name : {"README", "cover.tvd", "notes.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QString(), dir.path(), QtFileFilter("Coverwright Files|*.tvd|All Files|*.*"));
    // Forces Qt's own widget dialog so that its child view and model exist to be read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    EXPECT_EQ(Listed(dialog, 1), QStringList({"cover.tvd"}));
    // Under the first filter only cover.tvd shows. All Files must then also list README, a name
    // without a dot.
    dialog.selectNameFilter(QStringLiteral("All Files (*)"));
    EXPECT_EQ(Listed(dialog, 3), QStringList({"README", "cover.tvd", "notes.txt"}));
}
