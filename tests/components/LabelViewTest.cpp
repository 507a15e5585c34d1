// The label view: painting only through its owner's handler without
// erasing, a lasting canvas usable outside painting, and input forwarded to
// the event fields (arrow keys reaching the form's key preview first).
#include "components/LabelView.h"
#include "platform/application/KeyPreview.h"
#include "support/EventWait.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {
// The image starts green, a colour no test expects, so a pixel the view leaves unpainted cannot
// pass for red, blue or white.
QImage Render(QWidget& w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(Qt::green);
    w.render(&img);
    return img;
}
}

// A fresh view is 32 by 32 and paints opaquely, so Qt fills no background before a paint. It
// accepts focus by Tab and has no paint handler yet.
TEST(LabelView, StartsAsTheClassLibraryControl)
{
    TLabelView view;
    EXPECT_EQ(view.size(), QSize(32, 32));
    EXPECT_TRUE(view.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_NE(view.focusPolicy() & Qt::TabFocus, 0);
    EXPECT_FALSE(view.OnPaint);
}

TEST(LabelView, PaintsOnlyThroughItsHandlerAndNeverErases)
{
    TLabelView view;
    view.resize(60, 40);
    int paints = 0;
    view.OnPaint = [&](QObject* sender) {
        EXPECT_EQ(sender, &view);
        // paints++ == 0 holds only on the first call, so the red fill covers the whole 60 by 40
        // view once and never again.
        if (paints++ == 0) {
            TCanvas* c = view.Canvas();
            c->Brush.Color = clRed;
            c->FillRect(TRect{0, 0, 60, 40});
        }
        // Later paints draw only a blue square in the corner.
        view.Canvas()->Brush.Color = clBlue;
        view.Canvas()->FillRect(TRect{0, 0, 10, 10});
    };
    // Each Render triggers exactly one paint, so the handler count steps by one per call.
    QImage first = Render(view);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(first.pixelColor(30, 20), QColor(Qt::red));

    // What the handler leaves undrawn keeps its pixels, also across a resize.
    view.resize(80, 50);
    // (5, 5) falls in the 10 by 10 blue square. (50, 30) lies in the first paint's 60 by 40 red
    // fill, which the second paint never touches.
    QImage second = Render(view);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(second.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(second.pixelColor(50, 30), QColor(Qt::red));

    // Without a handler nothing is drawn over the last picture.
    view.OnPaint = nullptr;
    // No handler runs for this render, yet both colours stay where the first two paints put them.
    QImage third = Render(view);
    EXPECT_EQ(third.pixelColor(50, 30), QColor(Qt::red));
    EXPECT_EQ(third.pixelColor(5, 5), QColor(Qt::blue));

    // Clear wipes the lasting canvas: the next render shows white where red stood.
    view.Clear();
    EXPECT_EQ(Render(view).pixelColor(50, 30), QColor(Qt::white));
}

TEST(LabelView, CanvasKeepsItsMappingAndMeasuresOutsidePainting)
{
    TLabelView view;
    view.resize(200, 100);
    // The device context is taken outside any paint event, and the mapping set on it here must
    // survive the render below.
    TDeviceContext* dc = view.Canvas()->Handle();
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExtEx(23, 23);
    dc->SetViewportExtEx(1, 1);
    view.OnPaint = [&](QObject*) { EXPECT_EQ(view.Canvas()->Handle()->GetMapMode(), MM_ANISOTROPIC); };
    Render(view);
    EXPECT_EQ(dc->GetMapMode(), MM_ANISOTROPIC);
    // With origins at zero, window extent 23 and viewport extent 1 scale logical units by 1/23:
    // 230 / 23 = 10 and 46 / 23 = 2.
    EXPECT_EQ(dc->LPtoDP(TPoint{230, 46}), (TPoint{10, 2}));

    // Back to one logical unit per pixel before measuring text, still outside any paint.
    dc->SetMapMode(MM_TEXT);
    view.Canvas()->Font.SetHeight(-20);
    // The longer string must measure wider, showing that the font set on the canvas takes effect
    // without a paint event.
    EXPECT_GT(view.Canvas()->TextWidth("Your text here..."), view.Canvas()->TextWidth("Your"));
    EXPECT_GT(view.Canvas()->TextHeight("Ag"), 10);
}

TEST(LabelView, ForwardsMouseInputUnchanged)
{
    TLabelView view;
    view.resize(100, 100);
    std::vector<std::string> seen;
    // Each handler records button, shift state and coordinates as text, so the whole sequence is
    // compared in one go. A wrong sender marks its entry.
    view.OnMouseDown = [&](QObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        seen.push_back("down " + std::to_string(int(b)) + " " + std::to_string(shift) + " " + std::to_string(x) + "," +
                       std::to_string(y) + (s == &view ? "" : " wrong sender"));
    };
    view.OnMouseMove = [&](QObject*, TShiftState shift, int x, int y) {
        seen.push_back("move " + std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    view.OnMouseUp = [&](QObject*, TMouseButton b, TShiftState, int x, int y) {
        seen.push_back("up " + std::to_string(int(b)) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    // send gives each event a matching global position and delivers it synchronously to the view.
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, p, view.mapToGlobal(p), b, held, mods);
        QApplication::sendEvent(&view, &e);
    };
    send(QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // (150, -5) lies outside the 100 by 100 view, yet it is reported as it stands, not clamped.
    send(QEvent::MouseMove, {150, -5}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {150, -5}, Qt::LeftButton, Qt::NoButton);
    // The double click arrives as OnMouseDown with ssDouble added to the held-button flag, as the
    // expected list shows.
    send(QEvent::MouseButtonDblClick, {3, 4}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonPress, {7, 8}, Qt::RightButton, Qt::RightButton);
    // The left button reports as 0 and the right as 1. Held buttons and modifiers become ss flags,
    // so the Ctrl-left press gives ssCtrl | ssLeft.
    const std::vector<std::string> expected = {
        "down 0 " + std::to_string(ssCtrl | ssLeft) + " 10,20",
        "move " + std::to_string(ssLeft) + " 150,-5",
        "up 0 150,-5",
        "down 0 " + std::to_string(ssLeft | ssDouble) + " 3,4",
        "down 1 " + std::to_string(ssRight) + " 7,8",
    };
    EXPECT_EQ(seen, expected);
}

TEST(LabelView, ArrowKeysReachTheFormFirstAndKeepTheFocus)
{
    QWidget form;
    form.resize(300, 200);
    // The line edit is a second focusable child, so a key that moved focus off the view would show
    // in the focusWidget checks.
    auto* view = new TLabelView(&form);
    view->setGeometry(0, 0, 220, 200);
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(230, 0, 60, 20);
    TKeyPreview preview(&form);
    std::vector<std::string> order;
    bool consume = true;
    // The preview reports key downs with the form as sender, ahead of the view's handler. With
    // consume set, it zeroes VK_LEFT to VK_DOWN (37 to 40) so the view never sees arrows.
    preview.OnKeyDown = [&](QObject* sender, unsigned short& key, TShiftState) {
        order.push_back(sender == &form ? "form " + std::to_string(key) : "wrong sender");
        if (consume && key >= VK_LEFT && key <= VK_DOWN)
            key = 0;
    };
    view->OnKeyDown = [&](QObject*, unsigned short& key, TShiftState) {
        order.push_back("view " + std::to_string(key));
    };
    view->OnKeyPress = [&](QObject*, char& c) { order.push_back(std::string("press ") + c); };
    view->OnKeyUp = [&](QObject*, unsigned short& key, TShiftState) { order.push_back("up " + std::to_string(key)); };

    form.show();
    form.activateWindow();
    view->setFocus();
    // Window activation is asynchronous, so events are pumped until the view holds focus, giving
    // up after 2000.
    ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::focusWidget() == view; }, 2000));

    // Keys go to whichever widget has focus, as the application would route them.
    auto key = [&](QEvent::Type type, int k, const QString& text = {}) {
        QKeyEvent e(type, k, Qt::NoModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    };
    // Left arrow arrives as 37. The form zeroes it and the view logs nothing.
    key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(order, std::vector<std::string>{"form 37"}) << "consumed by the form";
    EXPECT_EQ(QApplication::focusWidget(), view);

    order.clear();
    consume = false;
    // With consume off, each key down reaches the form and then the view, and OnKeyPress follows
    // with the character. The release fires only the view's OnKeyUp, since only the preview's
    // OnKeyDown is set.
    key(QEvent::KeyPress, Qt::Key_Down);
    key(QEvent::KeyPress, Qt::Key_A, "a");
    key(QEvent::KeyRelease, Qt::Key_A, "a");
    const std::vector<std::string> expected = {"form 40", "view 40", "form 65", "view 65", "press a", "up 65"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(QApplication::focusWidget(), view);
}
