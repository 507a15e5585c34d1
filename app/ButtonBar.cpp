#include "app/ButtonBar.h"
#include "app/CaptionText.h"
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <algorithm>

namespace {

// A bar's button with a caption: as wide as the style makes it while its
// row has room, and, when the row is full (long translations), able to give
// up the blank beside its caption down to CaptionRoom pixels on each side,
// so that the row's pictured buttons keep their width.
class TBarButton : public QToolButton {
public:
    static constexpr int CaptionRoom = 4;

    explicit TBarButton(QWidget* parent) : QToolButton(parent)
    {
        // A tool button is fixed at its size hint unless told otherwise.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

    QSize minimumSizeHint() const override
    {
        QSize size = QToolButton::minimumSizeHint();
        if (toolButtonStyle() == Qt::ToolButtonIconOnly || text().isEmpty())
            return size;
        int need = CaptionWidth(fontMetrics(), text());
        if (toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !icon().isNull())
            need += iconSize().width() + CaptionRoom;
        else if (toolButtonStyle() != Qt::ToolButtonTextOnly && !icon().isNull())
            need = std::max(need, iconSize().width());
        size.setWidth(std::min(size.width(), need + 2 * CaptionRoom));
        return size;
    }
};

}  // namespace

TButtonBar::TButtonBar(QWidget* parent, const QString& name, const QString& title) : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(2, 1, 2, 1);
    FLayout->setSpacing(1);
    FLayout->addStretch(1);
}

QToolButton* TButtonBar::AddAction(QAction* action, const QString& buttonName)
{
    auto* button = new TBarButton(this);
    button->setObjectName(buttonName);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(FStyle);
    AddWidget(button);
    return button;
}

QToolButton* TButtonBar::AddButton(const QString& name, const QString& caption, const QString& hint, bool checkable,
                                   bool repeat)
{
    auto* button = new TBarButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setCheckable(checkable);
    button->setAutoRepeat(repeat);
    button->setAutoRaise(true);
    button->setToolButtonStyle(FStyle);
    AddWidget(button);
    return button;
}

void TButtonBar::AddWidget(QWidget* widget)
{
    // Before the closing stretch: the row stays left-aligned.
    FLayout->insertWidget(FLayout->count() - 1, widget);
}

void TButtonBar::AddSeparator()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    AddWidget(line);
}
