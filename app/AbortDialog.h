#pragma once
// The "Printing" box with a Cancel button. The window creates it once;
// nothing shows it, and the cancel button only raises a flag.
#include <QDialog>

class QPushButton;

class TAbortDialog : public QDialog {
public:
    explicit TAbortDialog(QWidget* parent = nullptr);

    void btnCancelClick();
    bool Aborted() const { return FAborted; }

    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FAborted = false;
};
