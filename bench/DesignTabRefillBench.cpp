// Refilling a design tab of 500, 2,000 and 5,000 designs: the folder
// scanned, the tiles made and laid out, the view painted (the thumbnails in
// view read), and the tiles freed again by the next refill (also the
// deferred part). Each size is printed beside the refill of 500 from the same run;
// a refill that grows with the number of designs keeps the ratio of 5,000
// to 500 at 10 (aim: at most 12, and no refill of 5,000 over 100 ms).
//   DesignTabRefillBench [refills per size]
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/MainForm.h"
#include "app/ProgramFolder.h"
#include "components/DesignsThumbNailLoader.h"
#include "components/ExtPageControl.h"
#include "model/DataModule.h"
#include "model/ModelSet.h"
#include "platform/application/DialogService.h"
#include "platform/files/MemorySettingsStore.h"
#include "BenchForm.h"
#include "BenchSmoke.h"
#include "DesignTab.h"
#include "PairedRuns.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Sizes[] = {500, 2000, 5000};

struct TRefillWorld {
    QTemporaryDir Dir;
    std::unique_ptr<TDMod> DMod;
    TScriptedDialogService Dialogs;
    std::unique_ptr<TMainForm> Form;
    TExtPageControl PageControl;
    QScrollArea* Scroll = nullptr;
    TDesignsThumbNailLoader Loader;
    std::unique_ptr<TDesignBrowser> Browser;
    std::vector<AnsiString> Folders;
    AnsiString EmptyFolder;

    TRefillWorld()
    {
        DMod = std::make_unique<TDMod>(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_ENGLISH);
        SetDialogService(&Dialogs);
        const QString root = Dir.path() + QLatin1Char('/');
        // One design written by the label set, copied into every folder.
        const AnsiString first = PathToAnsi(root + QStringLiteral("design.tvd"));
        {
            TModelSet set(nullptr);
            set.SaveToFile(first);
        }
        QFile source(QString::fromStdString(first));
        source.open(QIODevice::ReadOnly);
        const QByteArray bytes = source.readAll();

        Form = MakeBenchForm(Dir.path());

        const TDesignTabWidgets widgets = MakeBenchDesignTab(PageControl);
        Scroll = static_cast<QScrollArea*>(widgets.ScrollBox);
        for (int size : Sizes) {
            // A smoke run makes a tenth of the designs.
            const int count = BenchSmoke() ? size / 10 : size;
            const QString folder = root + QString::number(size);
            QDir().mkpath(folder);
            for (int i = 0; i < count; ++i) {
                QFile copy(folder + QString::asprintf("/design%04d.tvd", i));
                if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(copy.fileName()));
            }
            Folders.push_back(PathToAnsi(folder));
        }
        EmptyFolder = PathToAnsi(root + QStringLiteral("empty"));
        Browser = std::make_unique<TDesignBrowser>(
            TDesignBrowser::TParts{Form->Document(), Form->FileCommands(), Form->Designer(), Loader, Form.get(), false},
            widgets, 0);
        PageControl.resize(800, 640);
        PageControl.show();
        QCoreApplication::processEvents();
    }

    ~TRefillWorld() { SetDialogService(nullptr); }

    void Fill(const AnsiString& folder)
    {
        Browser->SetFolder(folder);
        Browser->FillDesignsPanel();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A refill from the folder of the given index as the user meets it,
    // then its tiles freed by a refill from an empty folder.
    void Refill(size_t index)
    {
        Loader.Cache().Clear();
        Fill(Folders[index]);
        QImage view(Scroll->viewport()->size(), QImage::Format_RGB32);
        Scroll->verticalScrollBar()->setValue(0);
        Scroll->viewport()->render(&view);
        Fill(EmptyFolder);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : BenchCount(7);
    auto world = std::make_unique<TRefillWorld>();
    std::printf("design tab refill (790 x 600 view), each beside the refill of 500 in pairs\n");
    double slowest = 0;
    auto timed = [&](size_t index) {
        return [&world, &slowest, index] {
            const double seconds = TPairedRuns::Seconds([&] { world->Refill(index); });
            if (index + 1 == std::size(Sizes))
                slowest = std::max(slowest, seconds);
        };
    };
    double median5000 = 0;
    for (size_t i = 0; i < std::size(Sizes); ++i) {
        const TPairedRuns r = TPairedRuns::Measure(timed(i), timed(0), pairs);
        char label[64];
        std::snprintf(label, sizeof label, "refill of %d", Sizes[i]);
        r.Print(label, "refill of 500", Sizes[i] / 500 * 1.2);
        if (Sizes[i] == 5000)
            median5000 = r.WorkMedian;
    }
    // Where the time of the largest refill goes.
    {
        std::vector<double> fill, paint, release;
        for (int i = 0; i < pairs; ++i) {
            world->Loader.Cache().Clear();
            fill.push_back(TPairedRuns::Seconds([&] { world->Fill(world->Folders.back()); }));
            paint.push_back(TPairedRuns::Seconds([&] {
                QImage view(world->Scroll->viewport()->size(), QImage::Format_RGB32);
                world->Scroll->verticalScrollBar()->setValue(0);
                world->Scroll->viewport()->render(&view);
            }));
            release.push_back(TPairedRuns::Seconds([&] { world->Fill(world->EmptyFolder); }));
        }
        std::printf(
            "refill of 5000 in parts (medians): scan, tiles and layout %.1f ms, view painted %.1f ms, tiles "
            "freed %.1f ms\n",
            TPairedRuns::Median(fill) * 1e3, TPairedRuns::Median(paint) * 1e3, TPairedRuns::Median(release) * 1e3);
    }
    std::printf("refill of 5000: median %.1f ms, slowest %.1f ms (aim: none over 100 ms)\n", median5000 * 1e3,
                slowest * 1e3);
    world.reset();
    return 0;
}
