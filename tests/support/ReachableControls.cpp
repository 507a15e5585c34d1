#include "support/ReachableControls.h"
#include "components/LabelView.h"
#include "components/PanelController.h"
#include "components/PlusSpinEdit.h"
#include "components/QVZoneControl.h"
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTextEdit>
#include <vector>

namespace {

bool IsControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           dynamic_cast<const TPlusSpinEdit*>(w) || qobject_cast<const TQVZoneControl*>(w) ||
           qobject_cast<const TLabelView*>(w);
}

// A step whose panel controller is closed shows none of its controls; the
// user opens it first.
bool InClosedStep(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (const auto* step = dynamic_cast<const TPanelController*>(p); step && !step->Expanded())
            return true;
    return false;
}

// A control lies inside another one (a spin edit's arrows, a combo box's
// edit): only the outer one is checked.
bool InsideControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (IsControl(p) && !qobject_cast<const TQVZoneControl*>(p))
            return true;
    return false;
}

QString NameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        name += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
    return name;
}

// Scrolls the scroll areas around w, innermost first, so that the point of
// w shows if they can; then whether the point lies within every widget
// around w and a click there hits w.
bool PointReachable(QWidget& window, QWidget* w, const QPoint& point)
{
    for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(w))
            continue;
        const QPoint inContent = w->mapTo(area->widget(), point);
        area->ensureVisible(inContent.x(), inContent.y(), 1, 1);
    }
    const QPoint inWindow = w->mapTo(&window, point);
    if (!window.rect().contains(inWindow))
        return false;
    for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
        if (!p->rect().contains(w->mapTo(p, point)))
            return false;
    QWidget* hit = window.childAt(inWindow);
    return hit && (hit == w || w->isAncestorOf(hit));
}

}  // namespace

QStringList UnreachableControls(QWidget& window)
{
    SettleLayout();
    QStringList unreachable;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || !IsControl(w) || InsideControl(w, &window) || InClosedStep(w, &window))
            continue;
        if (!ControlReachable(window, w))
            unreachable << NameOf(w);
    }
    return unreachable;
}

bool ControlReachable(QWidget& window, QWidget* control)
{
    const int r = control->width() - 2, b = control->height() - 2;
    if (r <= 0 || b <= 0)
        return false;
    for (const QPoint& point : {QPoint(1, 1), QPoint(r, 1), QPoint(1, b), QPoint(r, b), QPoint(r / 2, b / 2)})
        if (!PointReachable(window, control, point))
            return false;
    return true;
}

void SettleLayout()
{
    for (int i = 0; i < 4; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}
