#pragma once
// How the window waits for long work done aside (a design's save: the
// encoding, compressing and writing; a picture's import: the decoding):
// meanwhile the window keeps painting, and no command of the window runs,
// whatever the box shows: the window's input is held back until the work
// ends. Work that takes longer than a given time shows a modal box with a
// busy bar naming the file ("Saving" for a save), whose Cancel button asks
// the work to stop and hides the box (a save stops before its last byte is
// written, so the file that was there stays whole; an import leaves the
// face as it was). A save that has written its last byte only finishes
// (the flush and the rename): from then on the box stays, says so and
// offers no Cancel. A request to close the window meanwhile is refused: the
// work still needs what the window holds.
#include "platform/application/AsideWork.h"
#include "platform/files/SaveCommit.h"
#include "platform/text/AnsiString.h"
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

    // The box while it exists (it may be hidden after Cancel), else null.
    QProgressDialog* Box() const { return FBox.get(); }
    // What decides between a save's stop and its finish; the save is given
    // it, so that Cancel stops it only while it can.
    TSaveCommit& Commit() { return FCommit; }

private:
    // Cancel, Escape or the box's close button.
    void CancelPressed();
    // The box says the save is finishing, without Cancel.
    void ShowFinishing();
    // Whether the object is the box, its window or one of its parts.
    bool InBox(const QObject* object) const;

    QWidget* FWindow;
    QString FFileName;
    AnsiString FTitle;
    int FShowAfterMs;
    QElapsedTimer FClock;
    TSaveCommit FCommit;
    bool FFinishingShown = false;
    std::unique_ptr<QProgressDialog> FBox;
};
