#pragma once
// A step control: its areas, one per step, each show a header tab with
// their caption. The tabs of the open area and of the areas before it in
// tab order stack at the top, the others at the bottom, and the open area
// fills the space between. A click on a tab asks OnChanging whether the
// step may change, then opens that area. Areas that are not open are
// hidden as well as stacked below, so the keyboard cannot reach the
// controls of a closed step.
#include "platform/drawing/Rect.h"
#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

class TQVZoneArea;

class TQVZoneControl : public QWidget {
    Q_OBJECT
public:
    explicit TQVZoneControl(QWidget* parent = nullptr);
    ~TQVZoneControl() override;

    int FrameWidth() const { return FFrameWidth; }
    // Values outside 0..10 are ignored.
    void SetFrameWidth(int value);
    QColor TabColor() const { return FTabColor; }
    void SetTabColor(const QColor& value);
    int TabHeight() const { return FTabHeight; }
    // Values outside 0..50 are ignored.
    void SetTabHeight(int value);
    // The colour of the tabs' captions.
    QColor TabTextColor() const { return FTabTextColor; }
    void SetTabTextColor(const QColor& value);
    // The control's own colour, behind the frame.
    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);

    // The open area: the last area, in creation order, whose Active flag is
    // set; null when none is.
    TQVZoneArea* GetActiveZone() const;
    // Sets every area's Active flag to whether it is area (null leaves none
    // open) and repaints.
    void SetActiveZone(TQVZoneArea* area);
    int GetZACount() const { return int(FAreas.size()); }
    // The areas in creation order.
    const std::vector<TQVZoneArea*>& Areas() const { return FAreas; }
    // The areas in tab order.
    const std::vector<TQVZoneArea*>& TabOrder() const { return FTabOrder; }

    // The tab of tab index i, [Left, Right) x [Top, Bottom) in control
    // pixels as the edges are named: Right and Bottom are the last pixels
    // drawn plus one on the painted frame. Empty for an index outside the
    // areas.
    TRect GetTabRect(int i) const;
    // Where the open area lies; empty without areas.
    TRect GetZoneRect() const;
    // The area whose tab holds the point (the last in creation order among
    // several), or null.
    TQVZoneArea* GetZAAtPos(const QPoint& pt) const;
    // Opens the area whose tab is at the point, unless there is none or it
    // is already open.
    void ClickAtPos(const QPoint& pt);
    // The change protocol: OnChanging may veto; otherwise the target opens,
    // comes to the front, and OnChange follows.
    void Changer(TQVZoneArea* target);
    // Gives every area the zone rectangle and shows only the open one.
    void ResizeZones();
    // Room for every tab and, between them, the largest minimum size among
    // the areas, so that a layout never cuts the open step's controls.
    QSize minimumSizeHint() const override;

    std::function<void(QObject* sender)> OnChange;
    std::function<void(QObject* sender, TQVZoneArea* target, bool& allowChange)> OnChanging;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // An area's minimum size changed: the control's own follows.
    bool event(QEvent* event) override;

private:
    friend class TQVZoneArea;
    void AddArea(TQVZoneArea* area);
    void RemoveArea(TQVZoneArea* area);
    void MoveArea(TQVZoneArea* area, int index);
    int ActiveTabIndex() const;

    int FFrameWidth = 1;
    QColor FTabColor = QColor(0xC0, 0xC0, 0xC0);
    int FTabHeight = 14;
    QColor FColor = QColor(0x80, 0x80, 0x80);
    QColor FTabTextColor = Qt::black;
    std::vector<TQVZoneArea*> FAreas;
    std::vector<TQVZoneArea*> FTabOrder;
};

// One step of a step control; made with the control as its parent.
class TQVZoneArea : public QWidget {
    Q_OBJECT
public:
    explicit TQVZoneArea(TQVZoneControl* parent);
    ~TQVZoneArea() override;

    bool Active() const { return FActive; }
    // Stores the flag; OnShow or OnHide follows a change.
    void SetActive(bool value);
    QString Caption() const { return FCaption; }
    // The parent's tab shows the caption: it repaints.
    void SetCaption(const QString& value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);
    // The position in the parent's tab order, -1 without a parent.
    int GetTabIndex() const;
    // Moves the area to that position of the tab order; values outside the
    // areas are ignored.
    void SetTabIndex(int value);
    TQVZoneControl* ParentAsZC() const { return FControl; }

    std::function<void(QObject* sender)> OnShow;
    std::function<void(QObject* sender)> OnHide;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TQVZoneControl;
    TQVZoneControl* FControl;
    bool FActive = false;
    QString FCaption;
    QColor FColor = QColor(0x00, 0x80, 0x80);
};
