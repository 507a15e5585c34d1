#pragma once
// Watches the window while long work runs aside (a save, a picture's
// import): keeps asking a widget to repaint, and at every paint notes the
// cursor and the progress box; optionally presses the box's Cancel as soon
// as it shows.
#include <QObject>
#include <QString>
#include <QTimer>

class QProgressDialog;
class QWidget;

struct TProgressWatcher : QObject {
    TProgressWatcher(QWidget* view, bool pressCancel);
    ~TProgressWatcher() override;

    // The progress box while it shows, else null.
    static QProgressDialog* Box();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* View;
    bool PressCancel;
    QTimer Repaint;
    int Paints = 0;
    int PaintsWithoutWaitCursor = 0;
    // The box's title and text at the last paint while it showed.
    QString BoxTitle, BoxText;
    bool Cancelled = false;
};
