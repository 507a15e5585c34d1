#pragma once
// Counts the paint events a widget receives, installed as its event filter.
#include <QEvent>
#include <QObject>

class TPaintCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};
