#pragma once
// Asked when a design is copied onto a face that already holds objects:
// add (0), replace (1) or cancel (2).
#include "app/QuestionDialog.h"

class TReplaceAddForm : public TQuestionDialog {
public:
    explicit TReplaceAddForm(QWidget* parent = nullptr);
    // 0 add, 1 replace, 2 cancel; 2 when closed through the frame.
    unsigned char FResult = 2;

protected:
    void ResetResult() override { FResult = 2; }
};
