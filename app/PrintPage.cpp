#include "app/PrintPage.h"
#include "app/ButtonBar.h"
#include "app/Document.h"
#include "app/MainForm.h"
#include "components/LabelView.h"
#include "components/PlusSpinEdit.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TPrintPage::TPrintPage(TMainForm& form, TDocument& document, QWidget* page) : FForm(form), FDocument(document)
{
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* bar = new TButtonBar(page, QStringLiteral("PrintToolbar"));
    PrintBackButton = bar->AddButton(QStringLiteral("PrintBackButton"), QStringLiteral("To Designer"),
                                     QStringLiteral("Back to the label design page without printing"));
    PrintHelpButton = bar->AddButton(QStringLiteral("PrintHelpButton"), QStringLiteral("Help"), QString());
    left->addWidget(bar);
    auto* offsets = new QFormLayout;
    HSpinEdit = new TPlusSpinEdit(page);
    HSpinEdit->setObjectName(QStringLiteral("HSpinEdit"));
    HSpinEdit->setfDecimals(1);
    HSpinEdit->setMinValue(-100);
    HSpinEdit->setMaxValue(100);
    HSpinEdit->setFixedSize(88, 17);
    VSpinEdit = new TPlusSpinEdit(page);
    VSpinEdit->setObjectName(QStringLiteral("VSpinEdit"));
    VSpinEdit->setfDecimals(1);
    VSpinEdit->setFixedSize(88, 17);
    offsets->addRow(new QLabel(QStringLiteral("Horizontal adjustment:"), page), HSpinEdit);
    offsets->addRow(new QLabel(QStringLiteral("Vertical adjustment:"), page), VSpinEdit);
    left->addLayout(offsets);
    left->addStretch(1);
    row->addLayout(left);
    PrintLabelView = new TLabelView(page);
    PrintLabelView->setObjectName(QStringLiteral("PrintLabelView"));
    PrintLabelView->setMinimumSize(220, 220);
    row->addWidget(PrintLabelView, 1);
    QObject::connect(PrintBackButton, &QToolButton::clicked, &form, [&form] { form.PrintBackButtonClick(); });
    QObject::connect(PrintHelpButton, &QToolButton::clicked, &form, [&form] { form.HelpbuttonClick(); });
}

TPrintPage::~TPrintPage() = default;

int TPrintPage::GetPrinterPaperSize()
{
    return FPaper;
}

void TPrintPage::SetPrinterPaperSize(int paper)
{
    FPaper = paper;
}

void TPrintPage::PreparePrintPage()
{
    PrintLabelView->update();
}
