/*
 * Swaps in a dialog service whose message boxes are Qt's while other dialogs still go to the
 * service in force, then polls for the modal box the action opens, records it and answers it;
 * TRealBox packs that record into one string and back.
 */
#include "support/RealMessageBox.h"
#include "platform/application/DialogService.h"
#include "support/ForwardingDialogs.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Message boxes from Qt's own service, everything else from another.
class TRealMessageBoxes : public TForwardingDialogService {
public:
    TRealMessageBoxes(TDialogService& other, TDialogService& real) : TForwardingDialogService(other), FReal(real) {}

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        return FReal.MessageBox(text, caption, flags);
    }

private:
    TDialogService& FReal;
};

const QChar Separator(0x1F);
}  // namespace

QString TRealBox::ToText() const
{
    // Five parts in a fixed order joined by one separator, the button texts among themselves by
    // another, so that FromText can split them apart again.
    return QStringList{Seen ? QStringLiteral("1") : QStringLiteral("0"), Caption, Text, Buttons.join(QChar(0x1E)),
                       Critical ? QStringLiteral("1") : QStringLiteral("0")}
        .join(Separator);
}

TRealBox TRealBox::FromText(const QString& text)
{
    const QStringList parts = text.split(Separator);
    TRealBox box;
    // Any other count of parts, an empty string included, gives the default record with Seen
    // false.
    if (parts.size() != 5)
        return box;
    box.Seen = parts[0] == QStringLiteral("1");
    box.Caption = parts[1];
    box.Text = parts[2];
    box.Buttons = parts[3].split(QChar(0x1E), Qt::SkipEmptyParts);
    box.Critical = parts[4] == QStringLiteral("1");
    return box;
}

TRealBox RunWithRealMessageBox(const std::function<void()>& action)
{
    TDialogService* former = &Dialogs();
    // With no service set, Dialogs() is taken as the real one; the former service is kept to
    // answer every other dialog and to be restored afterwards.
    SetDialogService(nullptr);
    TDialogService* real = &Dialogs();
    TRealMessageBoxes mixed(*former, *real);
    SetDialogService(&mixed);
    TRealBox box;
    QTimer poll;
    poll.setInterval(10);
    // The box's own modal loop keeps this timer firing while the action waits on the box; stopping
    // the poll at the first box means only that box is recorded.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible())
            return;
        poll.stop();
        box.Seen = true;
        box.Caption = shown->windowTitle();
        box.Text = shown->text();
        box.Critical = shown->icon() == QMessageBox::Critical;
        QList<QAbstractButton*> buttons = shown->buttons();
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        for (QAbstractButton* button : buttons)
            box.Buttons << button->text().remove(QLatin1Char('&'));
        if (QAbstractButton* ok = shown->button(QMessageBox::Ok))
            ok->click();
        else
            shown->reject();
    });
    poll.start();
    action();
    poll.stop();
    // When the former service was the default one, no service is set again rather than pointing at
    // it.
    SetDialogService(former == real ? nullptr : former);
    return box;
}

void ExpectFileErrorBox(const TRealBox& box, const QString& text)
{
    ASSERT_TRUE(box.Seen);
    EXPECT_EQ(box.Caption, QStringLiteral("File Error"));
    EXPECT_EQ(box.Text, text);
    EXPECT_EQ(box.Buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    EXPECT_TRUE(box.Critical);
}
