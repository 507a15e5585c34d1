#pragma once
// How the window waits for long work done aside (a design's save: the
// encoding, compressing and writing; a picture's import: the decoding):
// meanwhile the window keeps painting with its input held back. Work that
// takes longer than a given time shows a modal box with a busy bar naming
// the file ("Saving" for a save), whose Cancel button asks the work to stop
// (a save stops before its file is written, so the file that was there
// stays whole; an import leaves the face as it was). A request to close the
// window meanwhile is refused: the work still needs what the window holds.
#include "platform/text/AnsiString.h"
#include "platform/application/AsideWork.h"
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

class TSaveProgress : public QObject, public TAsideWaiter {
public:
    // window: the box's parent; fileName: the name shown; showAfterMs: how
    // long the work runs before its box shows; title: the box's title,
    // translated when it shows.
    TSaveProgress(QWidget* window, const QString& fileName, int showAfterMs, const AnsiString& title = "Saving");
    ~TSaveProgress() override;

    void Waiting() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The box while it shows, else null.
    QProgressDialog* Box() const { return FBox.get(); }

private:
    QWidget* FWindow;
    QString FFileName;
    AnsiString FTitle;
    int FShowAfterMs;
    QElapsedTimer FClock;
    std::unique_ptr<QProgressDialog> FBox;
};
