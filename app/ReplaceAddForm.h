#pragma once
// Asked when a design is copied onto a face that already holds objects:
// add (0), replace (1) or cancel (2).
#include "app/QuestionDialog.h"

class TReplaceAddForm : public TQuestionDialog {
public:
    explicit TReplaceAddForm(QWidget* parent = nullptr);
    enum class TChoice : unsigned char { Add = 0, Replace = 1, Cancel = 2 };
    // A TChoice; Cancel when closed through the frame.
    unsigned char FResult = AnswerByte(TChoice::Cancel);
    TChoice Choice() const { return TChoice(FResult); }

protected:
    void ResetResult() override { FResult = AnswerByte(TChoice::Cancel); }
};
