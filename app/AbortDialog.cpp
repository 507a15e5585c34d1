/*
 * A fixed-size, always-on-top Printing box whose Cancel button, the default, only sets a flag that
 * Aborted() reports. Each time it is shown it moves to the middle of the primary screen's
 * available area.
 */
#include "app/AbortDialog.h"
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

TAbortDialog::TAbortDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AbortDialog"));
    setWindowTitle(QStringLiteral("Printing"));
    setFixedSize(174, 98);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(48, 32, 75, 25);
    btnCancel->setDefault(true);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TAbortDialog::btnCancelClick()
{
    // Nothing in the dialog clears the flag again, so Aborted() stays true after the first click.
    FAborted = true;
}

void TAbortDialog::showEvent(QShowEvent* event)
{
    // Centred on the screen rather than on the window.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
