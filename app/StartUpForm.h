#pragma once
// The start-up question of the first showing of the main window: go to the
// designer (0), use the wizard (1) or open a design (2).
#include "app/QuestionDialog.h"

class TStartUpForm : public TQuestionDialog {
public:
    explicit TStartUpForm(QWidget* parent = nullptr);
    enum class TChoice : unsigned char { Designer = 0, Wizard = 1, Open = 2 };
    // A TChoice; Designer when closed through the frame.
    unsigned char FResult = AnswerByte(TChoice::Designer);
    TChoice Choice() const { return TChoice(FResult); }

protected:
    void ResetResult() override { FResult = AnswerByte(TChoice::Designer); }
};
