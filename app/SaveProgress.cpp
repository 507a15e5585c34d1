#include "app/SaveProgress.h"
#include "platform/text/Translator.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QProgressDialog>

TSaveProgress::TSaveProgress(QWidget* window, const QString& fileName, int showAfterMs, const AnsiString& title)
    : FWindow(window), FFileName(fileName), FTitle(title), FShowAfterMs(showAfterMs)
{
    FClock.start();
    if (FWindow)
        FWindow->installEventFilter(this);
    // The wait cursor the caller set reaches the screen now, before the
    // work begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TSaveProgress::~TSaveProgress()
{
    if (FWindow)
        FWindow->removeEventFilter(this);
}

bool TSaveProgress::eventFilter(QObject* watched, QEvent* event)
{
    // Input waits for the end of the work, but a close request (from the
    // window manager) is no input: it would ask about the set being saved
    // or imported into, or let it go, in the middle of the work.
    if (watched == FWindow && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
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
        QObject::connect(FBox.get(), &QProgressDialog::canceled, [this] { Stop(); });
        FBox->show();
    }
    // Before the box shows, input waits for the end of the work; once it
    // shows, the box holds the window's input back and takes its own.
    QCoreApplication::processEvents(FBox ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}
