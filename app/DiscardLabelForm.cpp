#include "app/DiscardLabelForm.h"

TDiscardLabelForm::TDiscardLabelForm(QWidget* parent)
    : TQuestionDialog(QStringLiteral("TDiscardLabelForm"), QStringLiteral("Discard changes?"), 346, 120, parent)
{
    AddText(QStringLiteral("The current label has been changed. Copying from another label will change the "
                           "current background."));
    AddText(QStringLiteral("Do you want to continue?"));
    AddButtonRow({{QStringLiteral("CancelButton"), QStringLiteral("&Cancel"), [this] { FResult = 1; }},
                  {QStringLiteral("OKButton"), QStringLiteral("&OK"), [this] { FResult = 0; }}});
}
