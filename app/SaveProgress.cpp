#include "app/SaveProgress.h"
#include "platform/text/Translator.h"
#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QWindow>

TSaveProgress::TSaveProgress(QWidget* window, const QString& fileName, int showAfterMs, const AnsiString& title)
    : FWindow(window), FFileName(fileName), FTitle(title), FShowAfterMs(showAfterMs)
{
    FClock.start();
    // Every event of the program passes here first while the work runs.
    qApp->installEventFilter(this);
    // The wait cursor the caller set reaches the screen now, before the
    // work begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TSaveProgress::~TSaveProgress()
{
    qApp->removeEventFilter(this);
}

bool TSaveProgress::InBox(const QObject* object) const
{
    if (!FBox || !FBox->isVisible())
        return false;
    if (object == FBox->windowHandle())
        return true;
    for (; object; object = object->parent())
        if (object == FBox.get())
            return true;
    return false;
}

bool TSaveProgress::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        // A close request (from the window manager) is no input: it would
        // ask about the set being saved or imported into, or let it go, in
        // the middle of the work. The box's own close button is its Cancel.
        if (watched == FWindow) {
            event->ignore();
            return true;
        }
        if (FBox && watched == FBox.get()) {
            event->ignore();
            CancelPressed();
            return true;
        }
        return false;
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        if (!event->isInputEvent())
            return false;
        break;
    }
    // Input reaches only the box while it shows: no command of the window
    // may run on the set the work uses (the window system's input is held
    // back until the end, see Waiting; this stops what comes another way).
    return !InBox(watched);
}

void TSaveProgress::CancelPressed()
{
    if (!FBox)
        return;
    if (FCommit.Stop()) {
        Stop();
        FBox->cancel();
    } else {
        ShowFinishing();
    }
}

void TSaveProgress::ShowFinishing()
{
    if (FFinishingShown || !FBox)
        return;
    FFinishingShown = true;
    FBox->setLabelText(FFileName + QLatin1Char('\n') + Tr("Finishing the save; it can no longer be cancelled."));
    if (auto* cancel = FBox->findChild<QPushButton*>())
        cancel->setEnabled(false);
}

void TSaveProgress::Waiting()
{
    if (!FBox && FClock.elapsed() >= FShowAfterMs) {
        FBox = std::make_unique<QProgressDialog>(FFileName, Tr("Cancel"), 0, 0, FWindow);
        FBox->setObjectName(QStringLiteral("SaveProgress"));
        FBox->setWindowTitle(Tr(FTitle));
        FBox->setWindowModality(Qt::ApplicationModal);
        FBox->setAutoClose(false);
        FBox->setAutoReset(false);
        FBox->setMinimumDuration(0);
        // Cancel (its button, Escape) stops the work only while it can; the
        // box hides only then.
        QObject::disconnect(FBox.get(), SIGNAL(canceled()), FBox.get(), SLOT(cancel()));
        QObject::connect(FBox.get(), &QProgressDialog::canceled, this, [this] { CancelPressed(); });
        FBox->show();
    }
    if (FBox && FCommit.Finishing())
        ShowFinishing();
    // While the box shows, it holds the window's input back and takes its
    // own; otherwise (before it shows, after Cancel) the window system's
    // input waits for the end of the work.
    QCoreApplication::processEvents(FBox && FBox->isVisible() ? QEventLoop::AllEvents
                                                              : QEventLoop::ExcludeUserInputEvents);
}
