#pragma once
// The main window: the frame that builds the widget tree of its three
// notebook pages ("MainPage", "PrintPage", "WizardPage"), owns the document
// and the feature objects, runs the life cycle (create, show, idle, close,
// destroy) and switches pages. The handlers named on the window forward to
// the feature that owns the behaviour.
#include "app/Document.h"
#include "app/WindowProfile.h"
#include "platform/text/AnsiString.h"
#include "platform/application/Events.h"
#include <QMainWindow>
#include <QDateTime>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class TClipboardCommands;
class TDesignBrowser;
class TDesignerPage;
class TDesignsThumbNailLoader;
class TDiscardLabelForm;
class TFileCommands;
class TGraphicObject;
class TKeyPreview;
class TLabelEditor;
class TModel;
class TModelSet;
class TNewDesignForm;
class TImageBrowser;
class TPictureBrowser;
class TPrintPage;
class TReplaceAddForm;
class TSaveChangesForm;
class TSaveDirectoryForm;
class TStartUpForm;
class TWizard;
class TCopyDesign;
class TTextTools;
class TPictureImport;
class TPictureTools;

// What the window takes from its surroundings; tests replace each part.
struct TMainFormServices {
    // The program's data folder, ending in "/" (the file system's bytes);
    // empty: ProgramDataFolder().
    AnsiString ProgramFolder;
    // The command-line arguments after the program's name; absent: the
    // application's.
    std::optional<QStringList> Arguments;
    // The folder that holds the help pages ("help/<help name>/"); empty:
    // the executable's folder.
    AnsiString HelpFolder;
    // Folder watchers run only when true (tests keep worker threads away).
    bool WatchFolders = true;
    // The clock the wizard's Date text reads; empty: the system's.
    std::function<QDateTime()> Now;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // profile: the program whose window this is (the main program's when
    // not given); it must outlive the window.
    explicit TMainForm(TMainFormServices services = {}, QWidget* parent = nullptr,
                       const TWindowProfile& profile = MainWindowProfile());
    ~TMainForm() override;

    // The window's life cycle.
    void FormCreate();
    virtual void FormShow();
    void ApplicationIdle();
    // canClose comes in true; the handler clears it to keep the window open.
    void FormCloseQuery(bool& canClose);
    void FormDestroy();

    // Notebook pages by name.
    QString NotebookPage() const;
    void SetNotebookPage(const QString& name);
    void MainNotebookPageChanged();
    void RestoreEditorControls();
    void PrintButtonClick();
    void PrintBackButtonClick();
    void HelpbuttonClick();
    static AnsiString AddTrailingBackslash(const AnsiString& path);

    // The label editor's operations other features use.
    TModel* CurrentModel() const { return FDocument.CurrentModel(); }
    int CurrentLabelIndex() const { return FDocument.CurrentLabel(); }
    void SetCurrentLabel(int index);
    TGraphicObject* SelectedObject() const { return FDocument.SelectedObject(); }
    void SetCurrentObject(TGraphicObject* object) { FDocument.SetCurrentObject(object); }
    void FormKeyDown(unsigned short& key, TShiftState shift);

    // File commands.
    void NewButtonClick();
    void OpenButtonClick();
    void SaveButtonClick();
    bool SaveDesign();
    bool OpenDesign();
    bool SaveLabelSet(const AnsiString& name);
    bool LoadDesignFile(const AnsiString& name);
    void ShowFirstUsedLabel();

    // Clipboard commands.
    void CutButtonClick();
    void CopyButtonClick();
    void PasteButtonClick();

    // Design folders (the setter creates a missing folder).
    void SetAudioDesignsFolder(const AnsiString& folder);
    bool FolderHasDesign(const AnsiString& folder) const;
    void DesignsThumbNailClick(QObject* sender);
    void MainPageControlChange();
    void SetBackgroundsFolder(const AnsiString& folder);
    void SetClipartsFolder(const AnsiString& folder);
    // The label view's drag events (picture tiles dropped on it).
    void FormDragOver(QObject* source, bool& accept);
    void FormDragDrop(QObject* source, int x, int y);

    // The text and picture tools, and the handlers of theirs named on the
    // window.
    TTextTools& TextTools() { return *FTextTools; }
    TPictureTools& PictureTools() { return *FPictureTools; }
    // How a picture file comes onto the face (the tools and browsers).
    TPictureImport& PictureImport() { return *FPictureImport; }
    void TextNewTextButtonClick();
    void TextClearTextButtonClick();
    void TextClearAllTextsButtonClick();
    bool AddClipartImage(const AnsiString& fileName);
    void ClipartDeleteButtonClick();

    // The printer's paper (Windows paper numbers); 0 without a print page.
    int GetPrinterPaperSize();
    virtual void PreparePrintPage();

    // The window's title, translated.
    QString Title() const;
    // The name of the help pages' set Help opens (its folder below "help"
    // beside the program).
    QString HelpName() const;

    TDocument& Document() { return FDocument; }
    TModelSet* LabelSet() const { return FDocument.LabelSet(); }
    TDesignerPage& Designer() { return *FDesigner; }
    TLabelEditor& Editor() { return *FEditor; }
    TPrintPage& PrintPage() { return *FPrintPage; }
    TWizard& Wizard() { return *FWizard; }
    TCopyDesign& CopyDesign() { return *FCopyDesign; }
    TFileCommands& FileCommands() { return *FFileCommands; }
    // The picture browsers of the Background and Clipart tabs.
    TImageBrowser& BackgroundBrowser() { return *FBackgrounds; }
    TImageBrowser& ClipartBrowser() { return *FCliparts; }
    // The same as the virtually scrolling kind; only a window whose
    // profile keeps that kind has them (std::bad_cast otherwise).
    TPictureBrowser& Backgrounds();
    TPictureBrowser& Cliparts();
    // Audio, Backup, Game, Freestyle, Other.
    TDesignBrowser& DesignBrowser(int tab) { return *FDesignBrowsers.at(size_t(tab)); }
    // The "PrintPage" notebook page.
    QWidget* PrintPageWidget() const { return FPrintPageWidget; }

    // Named widgets outside the designer page.
    QStackedWidget* MainNotebook = nullptr;
    QLabel* MousePositionXLabel = nullptr;
    QLabel* MousePositionYLabel = nullptr;
    QLabel* ObjectDimensionXLabel = nullptr;
    QLabel* ObjectDimensionYLabel = nullptr;
    QLabel* ObjectDimensionWidthLabel = nullptr;
    QLabel* ObjectDimensionHeightLabel = nullptr;

    // The question dialogs the window and the single edition change,
    // created once with the window.
    TStartUpForm* StartUpForm = nullptr;
    TReplaceAddForm* ReplaceAddForm = nullptr;

    bool FFirstShow = true;

protected:
    const TWindowProfile& Profile() const { return FProfile; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ArrangeFaceButtons();
    // The edition's paper (Letter or A4) into the printer and the label set.
    void SetEditionPaper();
    void StartWizard();
    void BuildStatusBar();
    void BuildDialogs();
    void ConnectCommands();
    // The caption, the face buttons and the command states follow the
    // document's signals.
    void FollowDocument();
    // The caption: the translated title, with the document's shown file
    // name after the translated title-colon when there is one.
    void UpdateCaption();
    // The commands' enabled state: Wizard while a face it fills is empty,
    // Cut and Copy with a selection, Paste with a picture or a text on the
    // clipboard.
    void UpdateCommands();

    TMainFormServices FServices;
    const TWindowProfile& FProfile;
    AnsiString FProgramFolder;
    TDocument FDocument;
    TSaveDirectoryForm* SaveDirectoryForm = nullptr;
    TSaveChangesForm* SaveChangesForm = nullptr;
    TNewDesignForm* NewDesignForm = nullptr;
    TDiscardLabelForm* DiscardLabelForm = nullptr;
    std::unique_ptr<TDesignerPage> FDesigner;
    QWidget* FPrintPageWidget = nullptr;
    QWidget* FWizardPageWidget = nullptr;
    std::unique_ptr<TLabelEditor> FEditor;
    std::unique_ptr<TFileCommands> FFileCommands;
    std::unique_ptr<TClipboardCommands> FClipboardCommands;
    std::unique_ptr<TPrintPage> FPrintPage;
    std::unique_ptr<TWizard> FWizard;
    std::unique_ptr<TCopyDesign> FCopyDesign;
    std::unique_ptr<TTextTools> FTextTools;
    std::unique_ptr<TPictureImport> FPictureImport;
    std::unique_ptr<TPictureTools> FPictureTools;
    std::unique_ptr<TKeyPreview> FKeyPreview;
    std::unique_ptr<TImageBrowser> FBackgrounds;
    std::unique_ptr<TImageBrowser> FCliparts;
    std::unique_ptr<TDesignsThumbNailLoader> FDesignsLoader;
    std::array<std::unique_ptr<TDesignBrowser>, 5> FDesignBrowsers;
    QMetaObject::Connection FIdleConnection;
    bool FDestroyed = false;
    bool FClipboardHasPicture = false;
    bool FClipboardHasText = false;
};
