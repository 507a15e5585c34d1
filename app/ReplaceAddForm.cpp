#include "app/ReplaceAddForm.h"

TReplaceAddForm::TReplaceAddForm(QWidget* parent)
    : TQuestionDialog(QStringLiteral("TReplaceAddForm"), QStringLiteral("Replace items?"), 230, 272, parent)
{
    AddText(QStringLiteral("The current label already contains items. Do you want to replace these items or add "
                           "the new items to the existing items?"));
    AddText(QStringLiteral("(backgrounds are always replaced)"));
    AddButtonColumn({{QStringLiteral("AddButton"), QStringLiteral("&Add"), [this] { FResult = 0; }},
                     {QStringLiteral("ReplaceButton"), QStringLiteral("&Replace"), [this] { FResult = 1; }},
                     {QStringLiteral("CancelButton"), QStringLiteral("&Cancel"), nullptr}});
}
