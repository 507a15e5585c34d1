/*
 * Builds the discard question: two lines of text and a Cancel/OK row whose handlers store the
 * matching TChoice as a byte in FResult.
 */
#include "app/DiscardLabelForm.h"

TDiscardLabelForm::TDiscardLabelForm(QWidget* parent)
    : TQuestionDialog(QStringLiteral("TDiscardLabelForm"), QStringLiteral("Discard changes?"), 346, 120, parent)
{
    AddText(
        QStringLiteral("The current label has been changed. Copying from another label will change the "
                       "current background."));
    AddText(QStringLiteral("Do you want to continue?"));
    // Cancel comes first in the row; FResult stays Cancel unless OK is pressed.
    AddButtonRow(
        {{QStringLiteral("CancelButton"), QStringLiteral("&Cancel"), [this] { FResult = AnswerByte(TChoice::Cancel); }},
         {QStringLiteral("OKButton"), QStringLiteral("&OK"), [this] { FResult = AnswerByte(TChoice::OK); }}});
}
