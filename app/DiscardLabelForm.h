#pragma once
// Asks whether a changed label may be overwritten by a copy from another
// label: OK (0) or cancel (1). No command shows it today.
#include "app/QuestionDialog.h"

class TDiscardLabelForm : public TQuestionDialog {
public:
    explicit TDiscardLabelForm(QWidget* parent = nullptr);
    enum class TChoice : unsigned char { OK = 0, Cancel = 1 };
    // A TChoice; Cancel when closed through the frame.
    unsigned char FResult = AnswerByte(TChoice::Cancel);
    TChoice Choice() const { return TChoice(FResult); }

protected:
    void ResetResult() override { FResult = AnswerByte(TChoice::Cancel); }
};
