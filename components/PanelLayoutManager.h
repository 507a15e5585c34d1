#pragma once
// Binds one container (Panel) to one layout manager and lays it out on
// request. Neither is owned; either going away clears the reference.
#include "components/CustomLayoutManager.h"
#include <QPointer>
#include <QWidget>

class TPanelLayoutManager : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TPanelLayoutManager(TComponent* owner = nullptr);

    // Lays Panel out with the layout manager, when one is set.
    void Layout(int offset = 0);

    QWidget* Panel() const { return FPanel; }
    // Stores the container; lays nothing out.
    void SetPanel(QWidget* value);
    TCustomLayoutManager* LayoutManager() const { return FLayoutManager; }
    // Stores a changed manager and, when it is not null, lays Panel out at
    // once with offset 0.
    void SetLayoutManager(TCustomLayoutManager* value);

private:
    QPointer<QWidget> FPanel;
    QPointer<TCustomLayoutManager> FLayoutManager;
};
