#pragma once
// The common frame of the program's small question dialogs: a tool window
// of a fixed client size, centred on the screen, with rows of texts and flat
// buttons. Each dialog answers through a result field of its own, which is
// reset to its default every time the dialog is shown; a button sets the
// field and closes the dialog, and closing it through its frame keeps the
// default.
#include <QDialog>
#include <QString>
#include <functional>

class QAbstractButton;

// The byte a dialog's result field holds for one of its named answers.
template <class TNamedAnswer>
constexpr unsigned char AnswerByte(TNamedAnswer answer)
{
    return static_cast<unsigned char>(answer);
}
class QGridLayout;
class QLabel;

class TQuestionDialog : public QDialog {
public:
    // name: the form's class name (also its objectName, which the per-form
    // translator and the tests use); caption and client size as shown.
    TQuestionDialog(const QString& name, const QString& caption, int clientWidth, int clientHeight,
                    QWidget* parent = nullptr);

    // Shows the dialog modally through the dialog service, after resetting
    // the result field to its default.
    void Execute();

protected:
    // Sets the result field to its default.
    virtual void ResetResult() = 0;
    // A text on a row of its own, spanning the dialog's width.
    QLabel* AddText(const QString& text, const QString& name = QString());
    // A text with a button to its right; the button runs action and closes.
    QAbstractButton* AddTextWithButton(const QString& text, const QString& buttonName, const QString& caption,
                                       std::function<void()> action);
    // A row of buttons, left to right.
    struct TButtonSpec {
        QString Name;
        QString Caption;
        std::function<void()> Action;
    };
    void AddButtonRow(const std::vector<TButtonSpec>& buttons);
    // A column of buttons, top to bottom.
    void AddButtonColumn(const std::vector<TButtonSpec>& buttons);

private:
    QAbstractButton* MakeButton(const QString& name, const QString& caption, std::function<void()> action);
    QGridLayout* FGrid;
    int FRow = 0;
};
