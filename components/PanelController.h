#pragma once
// One step of a procedure shown as a self-drawn tab with a caption over a
// button. The controller owns one content panel below the tab; a click on
// the button expands the control to show the panel or collapses it to the
// tab alone. OnChangeExpanding may refuse the change.
#include "platform/drawing/Colors.h"
#include "platform/application/Events.h"

#include <QPointer>
#include <QWidget>

class TPanelController : public QWidget {
public:
    explicit TPanelController(QWidget* parent = nullptr);
    ~TPanelController() override;

    // The content panel. Setting another one destroys the current one; the
    // new one becomes a child of the controller. A panel destroyed
    // elsewhere is forgotten.
    QWidget* GetPanel() const { return FPanel; }
    void SetPanel(QWidget* panel);
    // The panel's colour, or the controller's own without a panel.
    TColor PanelColor() const;
    void SetPanelColor(TColor color);

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool value);

    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int value);
    int PanelHeight() const { return FPanelHeight; }
    void SetPanelHeight(int value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int ButtonHMargin() const { return FButtonHMargin; }
    void SetButtonHMargin(int value);
    int ButtonVMargin() const { return FButtonVMargin; }
    void SetButtonVMargin(int value);

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TColor ButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor value);
    TColor BevelColor() const { return FBevelColor; }
    void SetBevelColor(TColor value);
    TColor BevelShadowColor() const { return FBevelShadowColor; }
    void SetBevelShadowColor(TColor value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool DoubleBuffer() const { return FDoubleBuffer; }
    void SetDoubleBuffer(bool value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);

    // Caption colours by state; 0 means "not set" and falls back.
    enum TTextState {
        tsNormal,
        tsMouseOver,
        tsMousePressed,
        tsDisabled,
        tsDown,
        tsDownMouseOver,
        tsDownMousePressed,
        tsDownDisabled,
        tsCount
    };
    TColor TextColor(TTextState state) const { return FTextColors[state]; }
    void SetTextColor(TTextState state, TColor value);
    TColor GetCurrentFontColor() const;

    bool MouseOver() const { return FMouseOver; }
    bool MousePressed() const { return FMousePressed; }

    // The button: left, top, right, bottom with right and bottom exclusive.
    QRect GetButtonRect() const;
    void AdjustControls();
    void Render(QPainter& painter);

    // While loading, OnChangeExpanding is not asked.
    bool IsLoading() const { return FLoading; }
    void SetLoading(bool loading) { FLoading = loading; }

    // The height the step needs: TabHeight collapsed, TabHeight +
    // PanelHeight + Margin expanded. A layout gets it as the preferred and
    // the minimum height, and the layout's resizing never rewrites
    // PanelHeight or TabHeight (only a resize from code does, by the
    // control's alignment rule).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    // Published for compatibility; never fired.
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    // Asked before Expanded changes; clearing the flag refuses.
    TChangingEvent OnChangeExpanding;
    TNotifyEvent OnChangeExpanded;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;

private:
    void SetMouseOver(bool value);
    void SetMousePressed(bool value);
    void PlacePanel(int panelHeight);
    int LaidOutHeight() const;
    // The controller sits in its parent's layout (or one nested in it).
    bool PlacedByLayout() const;
    void DrawBevels(QPainter& painter, const QRect& frame);
    void DrawButtonBevels(QPainter& painter, int l, int t, int r, int b);
    template <typename T>
    void SetAndRepaint(T& field, T value);
    void SetAndAdjust(int& field, int value);

    QPointer<QWidget> FPanel;
    bool FMouseOver = false;
    bool FMousePressed = false;
    bool FDown = false;
    bool FAdjusting = false;
    bool FExpanded = false;
    bool FLoading = false;
    int FTabHeight = 22;
    int FPanelHeight = 60;
    TColor FColor = clBtnFace;
    TColor FButtonColor = clBtnFace;
    TColor FBevelColor = clWhite;
    TColor FBevelShadowColor = clGray;
    int FButtonHMargin = 10;
    int FButtonVMargin = 2;
    int FMargin = 10;
    bool FDoubleBuffer = false;
    QString FCaption;
    TColor FTextColors[tsCount];
};
