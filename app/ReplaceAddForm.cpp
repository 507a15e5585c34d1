/*
 * Builds the replace-or-add question as two texts above a column of buttons; each answer button
 * writes its TChoice byte into FResult before the dialog closes.
 */
#include "app/ReplaceAddForm.h"

TReplaceAddForm::TReplaceAddForm(QWidget* parent)
    : TQuestionDialog(QStringLiteral("TReplaceAddForm"), QStringLiteral("Replace items?"), 230, 272, parent)
{
    AddText(
        QStringLiteral("The current label already contains items. Do you want to replace these items or add "
                       "the new items to the existing items?"));
    AddText(QStringLiteral("(backgrounds are always replaced)"));
    // Cancel has no action, so FResult keeps the Cancel that ResetResult set.
    AddButtonColumn(
        {{QStringLiteral("AddButton"), QStringLiteral("&Add"), [this] { FResult = AnswerByte(TChoice::Add); }},
         {QStringLiteral("ReplaceButton"), QStringLiteral("&Replace"),
          [this] { FResult = AnswerByte(TChoice::Replace); }},
         {QStringLiteral("CancelButton"), QStringLiteral("&Cancel"), nullptr}});
}
