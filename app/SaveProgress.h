#pragma once
// How the window waits while a design is saved: the encoding, compressing
// and writing run aside, and meanwhile the window keeps painting with its
// input held back. A save that takes longer than a given time shows a modal
// "Saving" box naming the file, whose Cancel button stops the save before
// its file is written (the file that was there stays whole). A request to
// close the window meanwhile is refused: the save still needs the set.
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
    // long the save runs before its box shows.
    TSaveProgress(QWidget* window, const QString& fileName, int showAfterMs);
    ~TSaveProgress() override;

    void Waiting() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The box while it shows, else null.
    QProgressDialog* Box() const { return FBox.get(); }

private:
    QWidget* FWindow;
    QString FFileName;
    int FShowAfterMs;
    QElapsedTimer FClock;
    std::unique_ptr<QProgressDialog> FBox;
};
