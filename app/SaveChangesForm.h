#pragma once
// Asked before a modified label set is given up: save (0), don't save (1)
// or cancel (2).
#include "app/QuestionDialog.h"

class TSaveChangesForm : public TQuestionDialog {
public:
    explicit TSaveChangesForm(QWidget* parent = nullptr);
    // 0 save, 1 don't save, 2 cancel; 2 when closed through the frame.
    unsigned char FResult = 2;

protected:
    void ResetResult() override { FResult = 2; }
};
