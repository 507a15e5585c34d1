/*
 * Builds the question asked after New: a prompt and two buttons, each storing its TChoice as a
 * byte in FResult for Choice() to read.
 */
#include "app/NewDesignForm.h"

TNewDesignForm::TNewDesignForm(QWidget* parent)
    : TQuestionDialog(QStringLiteral("TNewDesignForm"), QStringLiteral("New Design"), 408, 160, parent)
{
    AddText(QStringLiteral("Please select one of the following options:"));
    AddTextWithButton(QStringLiteral("Do start a new design from scratch:"), QStringLiteral("DesignerButton"),
                      QStringLiteral("&Go to Designer"), [this] { FResult = AnswerByte(TChoice::Designer); });
    // Only this button moves FResult off Designer, the value it starts with and resets to.
    AddTextWithButton(QStringLiteral("Have the wizard help you set up a design:"), QStringLiteral("WizardButton"),
                      QStringLiteral("&Use wizard"), [this] { FResult = AnswerByte(TChoice::Wizard); });
}
