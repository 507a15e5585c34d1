#pragma once
// New, Open and Save of whole label sets: the save-changes question before
// the current set is given up, saving through the save dialog with the
// save-directory question for a set never saved and the overwrite
// confirmation, loading into a new set that replaces the current one only
// when the whole design was read, the first non-empty face, and the caption.
#include "app/NotebookPages.h"
#include "platform/text/AnsiString.h"
#include <QString>

class QWidget;
class TDesignerPage;
enum class TAnswer : unsigned char;
class TDocument;
class TLabelEditor;
class TModelSet;
class TNewDesignForm;
class TPrintPage;
class TSaveChangesForm;
class TSaveDirectoryForm;
struct TSaveRoad;
struct TWindowProfile;

// The commands that give up the current set, each with its own save road
// (the window profile's).
enum class TGiveUpRoad { New, Open, Close, DesignTile };

class TFileCommands {
public:
    // What the commands work with beside the document.
    struct TParts {
        // The designer page: its label view, page and tool tabs.
        TDesignerPage& Designer;
        // Shows the first used face.
        TLabelEditor& Editor;
        TNotebookPages Pages;
        // The program's save roads, names and face order.
        const TWindowProfile& Profile;
        TSaveChangesForm& SaveChanges;
        TSaveDirectoryForm& SaveDirectory;
        TNewDesignForm& NewDesign;
        // The printer whose paper a new or read set takes; null: none.
        TPrintPage* PrintPage = nullptr;
        // The program's data folder, ending in "/".
        AnsiString ProgramFolder;
        // The dialogs' parent.
        QWidget* Window = nullptr;
    };
    TFileCommands(TDocument& document, const TParts& parts);

    void NewButtonClick();
    void OpenButtonClick() { OpenDesign(); }
    void SaveButtonClick() { SaveDesign(); }
    // The Save command. False when the user cancelled or the save failed.
    bool SaveDesign();
    // False when the user cancelled or the design could not be read.
    bool OpenDesign();
    // Save, don't save or cancel.
    TAnswer AskSaveChanges();
    // Writes the set to name; a failure is reported, the set keeps its former
    // file name and stays modified, and the result is false. A save taking
    // longer than SaveProgressAfterMs shows its "Saving" box, whose Cancel
    // stops it as quietly as a cancelled dialog until its last byte is
    // written; then the save finishes, and the set counts as saved. No
    // command of the window runs meanwhile.
    bool SaveLabelSet(const AnsiString& name);
    int SaveProgressAfterMs = 1000;
    // True when name does not exist or the user agreed to replace it.
    bool ConfirmOverwrite(const AnsiString& name);
    // Reads name into a new set that replaces the current one when the whole
    // design was read; otherwise "File Error" names the file and why it was
    // not read (not there, not allowed, not a design, damaged or cut short,
    // out of memory), and nothing changes. True on success.
    bool LoadDesignFile(const AnsiString& name);
    void ShowFirstUsedLabel();
    // Asks to save a modified set before the road gives it up, and saves it
    // the road's way when the user wants that. True: the command goes on
    // (the set was not modified, was saved, or may be dropped); false: it
    // stops (cancelled, or the save was cancelled or failed), and the set,
    // its name and its modified state stay as they were.
    bool GiveUpCurrentSet(TGiveUpRoad road);
    // Saves the set through the save dialog the road's way; the caption
    // then names the file. A design folder chosen for a set never saved is
    // made again when it has gone, so that the dialog starts there; one that
    // cannot be made is reported and nothing is saved. False when the user
    // cancelled, the folder could not be made or the save failed.
    bool SaveThrough(const TSaveRoad& road);

    // The save dialog's initial folder and proposed name; the open
    // dialog's. Names are the file system's bytes.
    AnsiString SaveDialogFolder;
    AnsiString SaveDialogFileName;
    AnsiString OpenDialogFolder;
    AnsiString OpenDialogFileName;

    // Runs the save dialog: the chosen file's bytes, or empty when
    // cancelled. A name without an extension gets ".tvd"; a name that is
    // only an extension (".tvd") is no name: a box asks for one, and the
    // dialog is shown again.
    // The dialog keeps the folder and name chosen for the next time.
    AnsiString RunSaveDialog(bool confirmOverwrite);
    // The save dialog's filter and the open dialog's, translated.
    static QString DesignFilter();

private:
    int PrinterPaper() const;
    // Reads name into set: empty when the whole design was read, otherwise
    // why not, in the interface language.
    static QString LoadFailureText(TModelSet& set, const AnsiString& name);

    TDocument& FDocument;
    TParts FParts;
};
