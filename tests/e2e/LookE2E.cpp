// The designer's look on a real X display, driven by real X input
// (xdotool): the face buttons show their pictures and a plain pressed look,
// whole in every language (German fills the toolbar row), disabled controls
// on the tool tabs and disabled design tabs stay readable, the question
// dialogs' captions keep clear of their buttons' frames in German, Polish,
// Italian and French, the print page in French, Spanish and Polish shows
// its spine and case buttons' pictures, and the mouse wheel scrolls the
// clipart browser. Run by tests/e2e/look.sh, which starts the X server;
// screenshots go to the folder named on the command line.
//   e2e_LookE2E <folder for screenshots>
#include "app/DesignerPage.h"
#include "app/FormStyle.h"
#include "app/PictureBrowser.h"
#include "components/ExtPageControl.h"
#include "components/PanelController.h"
#include "components/Scrollbar32.h"
#include "support/EventWait.h"
#include "app/PrintPage.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "support/MainFormFixture.h"
#include "support/PixelImages.h"
#include "support/SheetFaces.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

int g_failures = 0;
QString g_artefacts;

void Check(bool ok, const QString& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", qPrintable(what));
    if (!ok)
        ++g_failures;
}

// xdotool, while this program keeps answering the X server.
void Xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ProcessEventsUntil([&] { return p.state() == QProcess::NotRunning; }, 10000);
}

void MoveTo(QPoint global)
{
    Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())});
    ProcessEventsFor(150);
}

void ClickAt(QPoint global, int button = 1)
{
    Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", QString::number(button)});
    ProcessEventsFor(300);
}

QPoint Centre(QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

// What the X server shows now.
QImage Screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Shot(const QString& name)
{
    const QImage image = Screen();
    image.save(g_artefacts + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

QRect GlobalRect(QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The contrast of the darkest pixel in area against the area's commonest
// colour (its panel).
double DarkestContrast(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    double darkest = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            ++counts[c];
            darkest = std::min(darkest, RelativeLuminance(c));
        }
    QRgb panel = 0;
    int most = 0;
    for (const auto& [c, n] : counts)
        if (n > most) {
            most = n;
            panel = c;
        }
    return (RelativeLuminance(panel) + 0.05) / (darkest + 0.05);
}

int CountNear(const QImage& image, const QRect& area, QColor colour, int tolerance = 8)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - colour.red()) <= tolerance && std::abs(qGreen(c) - colour.green()) <= tolerance &&
                std::abs(qBlue(c) - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// The box of the pixels within tolerance of colour in area.
QRect ColourBox(const QImage& image, const QRect& area, QColor colour, int tolerance)
{
    QRect box;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - colour.red()) <= tolerance && std::abs(qGreen(c) - colour.green()) <= tolerance &&
                std::abs(qBlue(c) - colour.blue()) <= tolerance)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// A face button's picture shows whole on the screen: the outline of the
// face drawn in it is as wide and as high there as in the picture itself.
void CheckFacePicture(const QImage& screen, QToolButton* b, const QString& where)
{
    const QColor outline(50, 50, 60);
    const QImage picture = b->icon().pixmap(b->iconSize()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect own = ColourBox(picture, picture.rect(), outline, 0);
    const QRect shown = ColourBox(screen, GlobalRect(b), outline, 12);
    Check(!own.isEmpty() && shown.size() == own.size(),
          QStringLiteral("%1: %2 (%3 px wide) shows its %4 x %5 picture at %6 x %7")
              .arg(where, b->objectName())
              .arg(b->width())
              .arg(own.width())
              .arg(own.height())
              .arg(shown.width())
              .arg(shown.height()));
}

void ShowWindow(QWidget& w)
{
    w.show();
    w.raise();
    w.activateWindow();
    ProcessEventsUntil([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 5000);
    ProcessEventsFor(400);
}

void FaceButtons(TMainForm& form)
{
    TDesignerPage& designer = form.Designer();
    MoveTo(QPoint(5, 1000));
    // The picture's blue band, on a button that is up and not under the
    // pointer, and the pressed look of the button that is down.
    const QImage idle = Shot(QStringLiteral("look-faces-idle"));
    for (int i : {1, 2, 4, 5}) {
        QToolButton* b = designer.FaceButtons[size_t(i)];
        Check(CountNear(idle, GlobalRect(b), QColor(70, 110, 180), 6) >= 20,
              QStringLiteral("%1 shows its picture when up").arg(b->objectName()));
    }
    for (int i = 0; i < 8; ++i) {
        QToolButton* b = designer.FaceButtons[size_t(i)];
        ClickAt(Centre(b));
        MoveTo(QPoint(5, 1000));
        const QImage image = Shot(QStringLiteral("look-face-%1").arg(i));
        Check(form.CurrentLabelIndex() == i && b->isChecked(), QStringLiteral("a click chooses face %1").arg(i));
        const QRect r = GlobalRect(b);
        const int down = CountNear(image, r, TFormStyle::DownFace(), 2);
        Check(down >= r.width() * r.height() / 4,
              QStringLiteral("%1 looks pressed (%2 pixels of the pressed face)").arg(b->objectName()).arg(down));
        for (int j = 0; j < 8; ++j)
            if (j != i && CountNear(image, GlobalRect(designer.FaceButtons[size_t(j)]), TFormStyle::DownFace(), 2) > 4)
                Check(false, QStringLiteral("face button %1 looks pressed while %2 is down").arg(j).arg(i));
        if (i == 1 || i == 2 || i == 4 || i == 5)
            Check(CountNear(image, r, QColor(70, 110, 180), 6) >= 20,
                  QStringLiteral("%1 shows its picture when down").arg(b->objectName()));
    }
    ClickAt(Centre(designer.FaceButtons[0]));
}

void ToolTabs(TMainForm& form)
{
    TExtPageControl* tabs = form.Designer().PropertiesPageControl;
    for (int i = 0; i < tabs->PageCount(); ++i) {
        const QRect tab = tabs->GetTabRect(i);
        ClickAt(tabs->mapToGlobal(tab.center()));
        MoveTo(QPoint(5, 1000));
        Check(tabs->ActivePage() == tabs->Pages(i), QStringLiteral("a click opens tool tab %1").arg(i));
        const QImage image = Shot(QStringLiteral("look-tab-%1").arg(i));
        int disabled = 0;
        for (QToolButton* b : tabs->Pages(i)->findChildren<QToolButton*>()) {
            if (!b->isVisible() || b->isEnabled())
                continue;
            ++disabled;
            const double contrast = DarkestContrast(image, GlobalRect(b).adjusted(1, 1, -1, -1));
            Check(contrast >= 3.0, QStringLiteral("disabled %1 (\"%2\") reads at %3 : 1")
                                       .arg(b->objectName(), b->text())
                                       .arg(contrast, 0, 'f', 2));
        }
        std::printf("tool tab %d: %d disabled buttons\n", i, disabled);
    }
    // With nothing selected the Text tab's tools are disabled, yet readable.
    tabs->SetActivePage(form.Designer().TextTabSheet);
}

void Dialogs(TMainForm& form)
{
    for (QDialog* dialog : form.findChildren<QDialog*>()) {
        ShowWindow(*dialog);
        Shot(QStringLiteral("look-dialog-") + dialog->objectName());
        // Where the buttons are, for scripts that click them by position.
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            std::printf("%s %s at %d,%d\n", qPrintable(dialog->objectName()), qPrintable(b->objectName()),
                        b->geometry().center().x(), b->geometry().center().y());
        dialog->hide();
        ProcessEventsFor(200);
    }
}

void Wheel(TMainForm& form)
{
    QTemporaryDir folder;
    QImage tile(40, 40, QImage::Format_RGB32);
    for (int i = 0; i < 40; ++i) {
        tile.fill(QColor::fromHsv(i * 9, 200, 220));
        tile.save(folder.filePath(QStringLiteral("picture%1.png").arg(i, 2, 10, QLatin1Char('0'))));
    }
    form.SetClipartsFolder(QStringToAnsi(folder.path()));
    TExtPageControl* tabs = form.Designer().PropertiesPageControl;
    tabs->SetActivePage(form.Designer().ClipartTabSheet);
    ProcessEventsFor(500);
    const TBrowserWidgets& widgets = form.Designer().Cliparts;
    TScrollbar32* bar = widgets.ScrollBar;
    Check(bar->Position() == 0, QStringLiteral("the clipart browser starts at the top"));
    // The wheel over the tiles, then over the bar itself.
    MoveTo(Centre(widgets.Panel));
    Xdotool({"click", "5"});
    ProcessEventsFor(400);
    const int afterTiles = bar->Position();
    Shot(QStringLiteral("look-wheel-tiles"));
    Check(afterTiles > 0, QStringLiteral("the wheel over the tiles scrolls them (position %1)").arg(afterTiles));
    MoveTo(Centre(bar));
    Xdotool({"click", "5"});
    ProcessEventsFor(400);
    Check(bar->Position() > afterTiles,
          QStringLiteral("the wheel over the bar scrolls on (position %1)").arg(bar->Position()));
    Xdotool({"click", "4", "click", "4", "click", "4"});
    ProcessEventsFor(400);
    Check(bar->Position() == 0,
          QStringLiteral("the wheel back up returns to the top (position %1)").arg(bar->Position()));
}

// The designer in German fills its toolbar row: every face button still
// shows its picture whole, and the window stays 800 pixels wide.
void GermanFaceButtons()
{
    TMainFormFixture f({}, false, nullptr, LANG_GERMAN);
    TMainForm& form = f.Form();
    form.move(0, 0);
    ShowWindow(form);
    form.SetNotebookPage(QStringLiteral("MainPage"));
    MoveTo(QPoint(5, 1000));
    ProcessEventsFor(300);
    const QImage image = Shot(QStringLiteral("look-faces-de"));
    Check(form.size() == QSize(800, 600),
          QStringLiteral("de: the window is 800 x 600 (%1 x %2)").arg(form.width()).arg(form.height()));
    for (QToolButton* b : form.Designer().FaceButtons)
        if (!b->icon().isNull())
            CheckFacePicture(image, b, QStringLiteral("de"));
    form.hide();
}

// The design tabs that cannot be opened (an empty data folder) keep
// captions that read at 3 : 1 on their tab, as the tool tabs' disabled
// controls do.
void DisabledDesignTabs(TMainForm& form)
{
    TExtPageControl* tabs = form.Designer().MainPageControl;
    MoveTo(QPoint(5, 1000));
    const QImage image = Shot(QStringLiteral("look-design-tabs"));
    int disabled = 0;
    for (int i = 0; i < tabs->PageCount(); ++i) {
        TTabSheet* page = tabs->Pages(i);
        if (page->Enabled() || page->Caption().trimmed().isEmpty())
            continue;
        ++disabled;
        const QRect tab = tabs->GetTabRect(i);
        const QRect inside(tabs->mapToGlobal(tab.topLeft()) + QPoint(3, 3), tab.size() - QSize(6, 6));
        const double contrast = DarkestContrast(image, inside);
        Check(
            contrast >= 3.0,
            QStringLiteral("disabled design tab \"%1\" reads at %2 : 1").arg(page->Caption()).arg(contrast, 0, 'f', 2));
    }
    Check(disabled > 0, QStringLiteral("an empty data folder leaves design tabs disabled (%1)").arg(disabled));
}

// The question dialogs' buttons in languages whose captions are long: the
// caption's ink keeps a few pixels of the button's face on each side,
// clear of its frame, and buttons side by side do not touch.
void DialogButtonRoom()
{
    struct Language {
        int Id;
        const char* Name;
    };
    for (const Language& l : {Language{LANG_GERMAN, "de"}, Language{LANG_POLISH, "pl"}, Language{LANG_ITALIAN, "it"},
                              Language{LANG_FRENCH, "fr"}}) {
        TMainFormFixture f({}, false, nullptr, l.Id);
        for (QDialog* dialog : f.Form().findChildren<QDialog*>()) {
            ShowWindow(*dialog);
            const QImage image =
                Shot(QStringLiteral("look-dialog-%1-%2").arg(QString::fromLatin1(l.Name), dialog->objectName()));
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                if (!b->isVisible() || b->text().isEmpty())
                    continue;
                const QRect r = GlobalRect(b);
                // The caption's ink: the dark pixels inside the frame.
                QRect ink;
                const QRect inside = r.adjusted(2, 2, -2, -2);
                for (int y = inside.top(); y <= inside.bottom(); ++y)
                    for (int x = inside.left(); x <= inside.right(); ++x)
                        if (qGray(image.pixel(x, y)) < 96)
                            ink |= QRect(x, y, 1, 1);
                const int left = ink.left() - r.left(), right = r.right() - ink.right();
                Check(!ink.isEmpty() && left >= 6 && right >= 6,
                      QStringLiteral("%1: %2 \"%3\" keeps %4 and %5 pixels beside its caption")
                          .arg(QString::fromLatin1(l.Name), b->objectName(), b->text())
                          .arg(left)
                          .arg(right));
            }
            // Buttons side by side keep a standard row's gap between them.
            for (QPushButton* a : dialog->findChildren<QPushButton*>())
                for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                    const QRect ra = GlobalRect(a), rb = GlobalRect(b);
                    if (!a->isVisible() || !b->isVisible() || rb.left() <= ra.left() || rb.top() > ra.bottom() ||
                        ra.top() > rb.bottom())
                        continue;
                    Check(rb.left() - ra.right() - 1 >= 6,
                          QStringLiteral("%1: %2 and %3 stand %4 pixels apart")
                              .arg(QString::fromLatin1(l.Name), a->objectName(), b->objectName())
                              .arg(rb.left() - ra.right() - 1));
                }
            dialog->hide();
            ProcessEventsFor(200);
        }
    }
}

void PrintPages()
{
    struct Language {
        int Id;
        const char* Name;
    };
    for (const Language& l : {Language{LANG_FRENCH, "fr"}, Language{LANG_SPANISH, "es"}, Language{LANG_POLISH, "pl"}}) {
        TMainFormFixture f({}, false, nullptr, l.Id);
        TMainForm& form = f.Form();
        form.move(0, 0);
        // Shown first: the first showing asks the start-up question, whose
        // answer picks the page.
        ShowWindow(form);
        // Every face filled, so that every face button can be pressed.
        TModelSet* set = f.Doc().LabelSet();
        for (int i = 0; i < set->GetFaceCount(); ++i)
            FillFace(*set->GetFace(i), qRgb(230, 200, 120));
        form.SetNotebookPage(QStringLiteral("PrintPage"));
        for (QWidget* w : form.PrintPageWidget()->findChildren<QWidget*>())
            if (auto* step = dynamic_cast<TPanelController*>(w))
                step->SetExpanded(true);
        ProcessEventsFor(500);
        Check(form.size() == QSize(800, 600), QStringLiteral("%1: the window is 800 x 600").arg(l.Name));
        const QImage image = Shot(QStringLiteral("look-print-%1").arg(l.Name));
        // The spine and case buttons show which face they print.
        for (QToolButton* b : form.PrintPage().FaceButtons())
            if (b->text().isEmpty())
                CheckFacePicture(image, b, QString::fromLatin1(l.Name));
        // The steps that cannot be opened yet keep readable captions.
        for (QWidget* w : form.PrintPageWidget()->findChildren<QWidget*>()) {
            auto* step = dynamic_cast<TPanelController*>(w);
            if (!step || step->isEnabled() || !step->isVisible())
                continue;
            const QRect strip(step->mapToGlobal(QPoint(4, 3)), QSize(step->width() - 8, 22));
            const double contrast = DarkestContrast(image, strip);
            Check(contrast >= 3.0, QStringLiteral("%1: disabled step \"%2\" reads at %3 : 1")
                                       .arg(QString::fromLatin1(l.Name), step->Caption())
                                       .arg(contrast, 0, 'f', 2));
        }
        form.hide();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_artefacts = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_artefacts);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    QApplication::setFont(formFont);
    TFormStyle::Install(app, true);
    {
        TMainFormFixture f;
        TMainForm& form = f.Form();
        form.move(0, 0);
        ShowWindow(form);
        Check(form.size() == QSize(800, 600), QStringLiteral("the window is 800 x 600"));
        form.SetNotebookPage(QStringLiteral("MainPage"));
        ProcessEventsFor(300);
        FaceButtons(form);
        DisabledDesignTabs(form);
        ToolTabs(form);
        Wheel(form);
        Dialogs(form);
        form.hide();
    }
    GermanFaceButtons();
    DialogButtonRoom();
    PrintPages();
    std::printf("%d failures\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
