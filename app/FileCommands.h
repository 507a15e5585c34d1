#pragma once
// New, Open and Save of whole label sets: the save-changes question before
// the current set is given up, saving through the save dialog with the
// save-directory question for a set never saved and the overwrite
// confirmation, loading into a new set that replaces the current one only
// when the whole design was read, the first non-empty face, and the caption.
#include "platform/AnsiString.h"
#include <QString>

class TDocument;
class TMainForm;

class TFileCommands {
public:
    TFileCommands(TMainForm& form, TDocument& document);

    void NewButtonClick();
    void OpenButtonClick() { OpenDesign(); }
    void SaveButtonClick() { SaveDesign(); }
    // False when the user cancelled or the save failed.
    bool SaveDesign();
    // False when the user cancelled or the design could not be read.
    bool OpenDesign();
    // 0 save, 1 don't save, 2 cancel.
    int AskSaveChanges();
    // Writes the set to name; a failure is reported, the set keeps its former
    // file name and stays modified, and the result is false.
    bool SaveLabelSet(const AnsiString& name);
    // True when name does not exist or the user agreed to replace it.
    bool ConfirmOverwrite(const AnsiString& name);
    // Reads name into a new set that replaces the current one when the whole
    // design was read; otherwise "File Error" and nothing changes. True on
    // success.
    bool LoadDesignFile(const AnsiString& name);
    void ShowFirstUsedLabel();
    // Asks to save a modified set before it is given up; false when the
    // command must stop (cancelled, or the save did not happen).
    bool GiveUpCurrentSet();

    // The save dialog's initial folder and proposed name; the open dialog's.
    QString SaveDialogFolder;
    QString SaveDialogFileName;
    QString OpenDialogFolder;
    QString OpenDialogFileName;

    // Runs the save dialog: the chosen path, or empty when cancelled. A name
    // without an extension gets ".tvd".
    QString RunSaveDialog(bool confirmOverwrite);
    // The save dialog's filter and the open dialog's, translated.
    static QString DesignFilter();

private:
    TMainForm& FForm;
    TDocument& FDocument;
};
