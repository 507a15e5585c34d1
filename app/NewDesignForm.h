#pragma once
// Asked after New: go to the designer (0) or use the wizard (1).
#include "app/QuestionDialog.h"

class TNewDesignForm : public TQuestionDialog {
public:
    explicit TNewDesignForm(QWidget* parent = nullptr);
    enum class TChoice : unsigned char { Designer = 0, Wizard = 1 };
    // A TChoice; Designer when closed through the frame.
    unsigned char FResult = AnswerByte(TChoice::Designer);
    TChoice Choice() const { return TChoice(FResult); }

protected:
    void ResetResult() override { FResult = AnswerByte(TChoice::Designer); }
};
