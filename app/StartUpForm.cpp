/*
 * Builds the start-up question: a text, then three rows, each a text with a button on its right
 * that writes its TChoice byte into FResult and closes the dialog.
 */
#include "app/StartUpForm.h"

TStartUpForm::TStartUpForm(QWidget* parent)
    : TQuestionDialog(QStringLiteral("TStartUpForm"), QStringLiteral("Start options"), 417, 205, parent)
{
    AddText(QStringLiteral("Please select one of the following options:"));
    // Closing through the frame leaves FResult at Designer, the same answer as this button.
    AddTextWithButton(QStringLiteral("Start a new design from scratch:"), QStringLiteral("DesignerButton"),
                      QStringLiteral("&Go to Designer"), [this] { FResult = AnswerByte(TChoice::Designer); });
    AddTextWithButton(QStringLiteral("Have the wizard help you set up a design:"), QStringLiteral("WizardButton"),
                      QStringLiteral("&Use wizard"), [this] { FResult = AnswerByte(TChoice::Wizard); });
    AddTextWithButton(QStringLiteral("Open an existing design:"), QStringLiteral("OpenButton"), QStringLiteral("Open"),
                      [this] { FResult = AnswerByte(TChoice::Open); });
}
