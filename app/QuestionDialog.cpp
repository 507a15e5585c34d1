#include "app/QuestionDialog.h"
#include "platform/application/DialogService.h"
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Pixels between two buttons of a row where the style names no gap.
constexpr int StandardButtonGap = 6;
}

TQuestionDialog::TQuestionDialog(const QString& name, const QString& caption, int clientWidth, int clientHeight,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(clientWidth, clientHeight);
    // The rows sit together, a steady gap apart, and the block is centred in
    // the dialog: the spare height goes above and below it in equal parts,
    // never between two rows, and a hidden row leaves no band behind.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(14, 10, 14, 10);
    frame->addStretch(1);
    FGrid = new QGridLayout;
    FGrid->setContentsMargins(0, 0, 0, 0);
    FGrid->setHorizontalSpacing(10);
    FGrid->setVerticalSpacing(12);
    FGrid->setColumnStretch(0, 1);
    frame->addLayout(FGrid);
    frame->addStretch(1);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(clientWidth / 2, clientHeight / 2));
}

void TQuestionDialog::Execute()
{
    ResetResult();
    Dialogs().Exec(*this);
}

QLabel* TQuestionDialog::AddText(const QString& text, const QString& name)
{
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    FGrid->addWidget(label, FRow++, 0, 1, 2);
    return label;
}

QAbstractButton* TQuestionDialog::MakeButton(const QString& name, const QString& caption, std::function<void()> action)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setFlat(false);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, action] {
        if (action)
            action();
        accept();
    });
    return button;
}

QAbstractButton* TQuestionDialog::AddTextWithButton(const QString& text, const QString& buttonName,
                                                    const QString& caption, std::function<void()> action)
{
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    QAbstractButton* button = MakeButton(buttonName, caption, std::move(action));
    button->setMinimumWidth(110);
    FGrid->addWidget(label, FRow, 0);
    FGrid->addWidget(button, FRow++, 1);
    return button;
}

void TQuestionDialog::AddButtonRow(const std::vector<TButtonSpec>& buttons)
{
    auto* row = new QHBoxLayout;
    // The buttons keep the gap of a standard button row between them, also
    // when long captions leave the stretch nothing (the grid's own spacing
    // is not passed on to a row, as its two directions differ).
    int spacing = style()->combinedLayoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
    if (spacing < 0)
        spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    row->setSpacing(spacing < 0 ? StandardButtonGap : spacing);
    row->addStretch(1);
    for (const TButtonSpec& b : buttons)
        row->addWidget(MakeButton(b.Name, b.Caption, b.Action));
    FGrid->addLayout(row, FRow++, 0, 1, 2);
}

void TQuestionDialog::AddButtonColumn(const std::vector<TButtonSpec>& buttons)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    for (const TButtonSpec& b : buttons)
        column->addWidget(MakeButton(b.Name, b.Caption, b.Action));
    FGrid->addLayout(column, FRow++, 0, 1, 2);
}
