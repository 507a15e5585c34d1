#pragma once
// Asked after New: go to the designer (0) or use the wizard (1).
#include "app/QuestionDialog.h"

class TNewDesignForm : public TQuestionDialog {
public:
    explicit TNewDesignForm(QWidget* parent = nullptr);
    // 0 designer, 1 wizard; 0 when closed through the frame.
    unsigned char FResult = 0;

protected:
    void ResetResult() override { FResult = 0; }
};
