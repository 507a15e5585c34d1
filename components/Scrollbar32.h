#pragma once
// A scroll bar with full 32-bit range, position and (unsigned) page size,
// separate line and page steps, and the Windows range rules: with a page
// size p > 1 the position runs from Min to Max - p + 1, and the thumb is p
// long.
#include "platform/streams/Component.h"
#include "platform/application/Events.h"
#include <QScrollBar>
#include <cstdint>

enum class TScrollBarKind { sbHorizontal, sbVertical };

class TScrollbar32 : public QScrollBar, public TComponent {
    Q_OBJECT
public:
    explicit TScrollbar32(QWidget* parent = nullptr);

    TScrollBarKind Kind() const { return FKind; }
    // Swaps width and height (unless the control is being loaded).
    void SetKind(TScrollBarKind value);

    int Position() const { return FPosition; }
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    uint32_t PageSize() const { return FPageSize; }
    void SetPosition(int value);
    void SetMin(int value);
    void SetMax(int value);
    void SetPageSize(uint32_t value);
    // Validates, clamps, stores and shows the four values; fires OnChange
    // when the position changes. Throws "Scrollbar property out of range"
    // when max < min, changing nothing.
    void SetParams32(int position, int min, uint32_t pageSize, int max);
    void SetParams(int position, int min, int max);

    // Steps of the arrows and of the trough; values below 1 count as 1.
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int value);
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int value);

    // A user action with its scroll code; trackPosition is the thumb's
    // position for scTrack.
    void DoScroll(TScrollCode code, int trackPosition = 0);
    // The mouse wheel turned by angleDelta (eighths of a degree, 120 a
    // notch; positive away from the user): each notch steps WheelLines
    // lines, at most a page's worth, up or down. Partial notches add up.
    void WheelBy(int angleDelta);
    // The lines one notch of the wheel steps; 0 (the default) takes the
    // desktop's number of wheel lines. A bar whose line is a large unit (a
    // row of tiles) sets 1, so that a notch skips nothing.
    int WheelLines() const { return FWheelLines; }
    void SetWheelLines(int value);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    virtual void Change();
    // Arrows step a line toward their direction, Page Up/Down a page,
    // Home/End to the ends, in either orientation.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    virtual void Scroll(TScrollCode code, int& position);

private:
    void ActionTriggered(int action);
    // The position limited to min .. max, or to max - pageSize + 1 for a
    // page of more than 1.
    static int64_t Clamp(int64_t position, int min, uint32_t pageSize, int max);

    TScrollBarKind FKind = TScrollBarKind::sbHorizontal;
    int FPosition = 0;
    int FMin = 0;
    int FMax = 100;
    uint32_t FPageSize = 0;
    int FSmallChange = 1;
    int FLargeChange = 1;
    int FWheelRest = 0;
    int FWheelLines = 0;
};
