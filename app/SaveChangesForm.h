#pragma once
// Asked before a modified label set is given up: save (0), don't save (1)
// or cancel (2).
#include "app/QuestionDialog.h"

// The answers to "Save Changes?", as its result byte holds them.
enum class TAnswer : unsigned char { Save = 0, DontSave = 1, Cancel = 2 };

class TSaveChangesForm : public TQuestionDialog {
public:
    explicit TSaveChangesForm(QWidget* parent = nullptr);
    // A TAnswer; Cancel when closed through the frame.
    unsigned char FResult = AnswerByte(TAnswer::Cancel);
    TAnswer Answer() const { return TAnswer(FResult); }

protected:
    void ResetResult() override { FResult = AnswerByte(TAnswer::Cancel); }
};
