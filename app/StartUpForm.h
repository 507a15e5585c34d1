#pragma once
// The start-up question of the first showing of the main window: go to the
// designer (0), use the wizard (1) or open a design (2).
#include "app/QuestionDialog.h"

class TStartUpForm : public TQuestionDialog {
public:
    explicit TStartUpForm(QWidget* parent = nullptr);
    // 0 designer, 1 wizard, 2 open; 0 when closed through the frame.
    unsigned char FResult = 0;

protected:
    void ResetResult() override { FResult = 0; }
};
