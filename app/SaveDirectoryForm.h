#pragma once
// Asked before the first save of a label set: which of the design folders
// beside the program the save dialog starts in.
#include "app/QuestionDialog.h"
#include "platform/text/AnsiString.h"

class TSaveDirectoryForm : public TQuestionDialog {
public:
    explicit TSaveDirectoryForm(QWidget* parent = nullptr);
    // True until a folder button is pressed (also when closed through the frame).
    bool FCancelled = true;
    // The chosen folder's name beside the program; "" for "Other Directory".
    AnsiString FDirectory;

protected:
    void ResetResult() override
    {
        FCancelled = true;
        FDirectory = "";
    }

private:
    void Choose(const char* folder);
};
