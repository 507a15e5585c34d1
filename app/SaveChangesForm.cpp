/*
 * Builds the save-changes question: two texts above a right-aligned row of Cancel, Don't Save and
 * Save, each writing its TAnswer byte into FResult before the dialog closes.
 */
#include "app/SaveChangesForm.h"

TSaveChangesForm::TSaveChangesForm(QWidget* parent)
    : TQuestionDialog(QStringLiteral("TSaveChangesForm"), QStringLiteral("Save Changes?"), 393, 131, parent)
{
    AddText(QStringLiteral("The current set of labels has been changed:"));
    AddText(QStringLiteral("Do you want to save them now?"));
    // Cancel sets the same byte as the default.
    AddButtonRow(
        {{QStringLiteral("CancelButton"), QStringLiteral("&Cancel"), [this] { FResult = AnswerByte(TAnswer::Cancel); }},
         {QStringLiteral("DontSaveButton"), QStringLiteral("&Don't Save"),
          [this] { FResult = AnswerByte(TAnswer::DontSave); }},
         {QStringLiteral("SaveButton"), QStringLiteral("&Save"), [this] { FResult = AnswerByte(TAnswer::Save); }}});
}
