#pragma once
// Asks whether a changed label may be overwritten by a copy from another
// label: OK (0) or cancel (1). No command shows it today.
#include "app/QuestionDialog.h"

class TDiscardLabelForm : public TQuestionDialog {
public:
    explicit TDiscardLabelForm(QWidget* parent = nullptr);
    // 0 OK, 1 cancel; 1 when closed through the frame.
    unsigned char FResult = 1;

protected:
    void ResetResult() override { FResult = 1; }
};
