/*
 * Builds the main window: a notebook of three named pages (designer, print, wizard) inside a
 * scroll box, the designer page, and helper objects that each own one part of the work: the label
 * editor, text and picture tools, file and clipboard commands, picture and design browsers, the
 * wizard and the design copier. Most TMainForm methods only forward to one of these helpers.
 * Construction order matters because later helpers take earlier ones by reference. Teardown first
 * stops idle updates, then frees the browsers, and releases the wizard's slots before its model.
 * The command buttons' enabled state is recomputed on document signals, on clipboard changes and
 * whenever the event loop is about to wait.
 */
#include "app/MainForm.h"
#include "app/CopyDesign.h"
#include "app/ClipboardCommands.h"
#include "app/ImageBrowser.h"
#include "app/NotebookPages.h"
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/DiscardLabelForm.h"
#include "app/FileCommands.h"
#include "app/FormTranslator.h"
#include "app/HelpPages.h"
#include "app/LabelEditor.h"
#include "app/NewDesignForm.h"
#include "app/PictureImport.h"
#include "app/PictureTools.h"
#include "app/PictureBrowser.h"
#include "app/PrintPage.h"
#include "model/SheetRenderer.h"
#include "app/ProgramFolder.h"
#include "app/ReplaceAddForm.h"
#include "app/SaveChangesForm.h"
#include "app/SaveDirectoryForm.h"
#include "app/StartUpForm.h"
#include "app/Wizard.h"
#include "app/WindowProfile.h"
#include "app/TextTools.h"
#include "components/DiskChangeNotify.h"
#include "components/DesignsThumbNailLoader.h"
#include "components/ExtPageControl.h"
#include "components/LabelView.h"
#include "components/WindowScrollBox.h"
#include "components/PlusSpinEdit.h"
#include "components/ThumbNailLoader.h"
#include "model/ClipartObject.h"
#include "model/DocumentClasses.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/application/Application.h"
#include "platform/pictures/Bitmap.h"
#include "platform/application/DialogService.h"
#include "platform/files/FileNames.h"
#include "platform/application/KeyPreview.h"
#include "platform/pictures/PixelGraphic.h"
#include "platform/text/StringList.h"
#include "platform/text/Translator.h"
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Adds an empty child page to the notebook; its object name (for example "MainPage") is what page
// switching and MainNotebookPageChanged compare against.
QWidget* AddNotebookPage(QStackedWidget* notebook, const char* name)
{
    auto* page = new QWidget(notebook);
    page->setObjectName(QString::fromLatin1(name));
    notebook->addWidget(page);
    return page;
}

}  // namespace

TMainForm::TMainForm(TMainFormServices services, QWidget* parent, const TWindowProfile& profile)
    : QMainWindow(parent), FServices(std::move(services)), FProfile(profile), FDocument(*profile.Edition)
{
    setObjectName(QStringLiteral("MainForm"));
    // An empty folder from the services falls back to ProgramDataFolder; a given folder gets a
    // trailing separator so that FormCreate can append names such as "Backgrounds" directly.
    FProgramFolder =
        FServices.ProgramFolder.empty() ? ProgramDataFolder() : AddTrailingSeparator(FServices.ProgramFolder);

    MainNotebook = new QStackedWidget;
    MainNotebook->setObjectName(QStringLiteral("MainNotebook"));
    // The window asks for room for every control of its pages; made smaller
    // all the same, it scrolls them.
    auto* scrollBox = new TWindowScrollBox(MainNotebook, this);
    scrollBox->setObjectName(QStringLiteral("MainScrollBox"));
    setCentralWidget(scrollBox);
    QWidget* mainPage = AddNotebookPage(MainNotebook, "MainPage");
    FPrintPageWidget = AddNotebookPage(MainNotebook, "PrintPage");
    FWizardPageWidget = AddNotebookPage(MainNotebook, "WizardPage");
    // ArrangeFaceButtons must run on the new designer page before anything reads FaceButtons or
    // the face group's ids.
    FDesigner = std::make_unique<TDesignerPage>(mainPage);
    ArrangeFaceButtons();
    const TNotebookPages pages(MainNotebook);
    // The print page exists only when the profile asks for it, so every later use of FPrintPage
    // checks it for null.
    if (FProfile.MainPrintPage)
        FPrintPage = std::make_unique<TPrintPage>(
            FDocument, TPrintPage::TParts{pages, FDesigner->HelpAction, [this] { return Title(); }, this, &FProfile},
            FPrintPageWidget);
    // The status bar comes before the readout below copies its label pointers. The dialogs come
    // before the file commands take references to them.
    BuildStatusBar();
    BuildDialogs();
    // The window opens on the print page; the page handlers are connected
    // only afterwards, so that nothing is prepared while the window is built.
    MainNotebook->setCurrentWidget(FPrintPageWidget);
    connect(MainNotebook, &QStackedWidget::currentChanged, this, [this] { MainNotebookPageChanged(); });

    TDesignerPage& d = *FDesigner;
    // The order follows TReadoutLabels: mouse X and Y, then the object's left, top, width and
    // height.
    const TReadoutLabels readout{MousePositionXLabel,   MousePositionYLabel,       ObjectDimensionXLabel,
                                 ObjectDimensionYLabel, ObjectDimensionWidthLabel, ObjectDimensionHeightLabel};
    // The editor is made before the text tools, file commands, browsers, wizard, copier and
    // clipboard commands, all of which hold a reference to it.
    FEditor = std::make_unique<TLabelEditor>(FDocument, d, readout, pages);
    FTextTools = std::make_unique<TTextTools>(FDocument, d, *FEditor, this);
    FPictureImport = std::make_unique<TPictureImport>(FDocument, this);
    FPictureTools = std::make_unique<TPictureTools>(FDocument, d, *FPictureImport, this);
    FFileCommands = std::make_unique<TFileCommands>(
        FDocument, TFileCommands::TParts{d, *FEditor, pages, FProfile, *SaveChangesForm, *SaveDirectoryForm,
                                         *NewDesignForm, FPrintPage.get(), FProgramFolder, this});

    // A profile may supply its own browser factory; otherwise both browsers are TPictureBrowser,
    // which Backgrounds() and Cliparts() rely on when they downcast.
    const TImageBrowserFactory makeBrowser = FProfile.ImageBrowser
                                                 ? FProfile.ImageBrowser
                                                 : [](const TImageBrowserParts& parts, const TBrowserWidgets& widgets,
                                                      TPictureKind kind) -> std::unique_ptr<TImageBrowser> {
        return std::make_unique<TPictureBrowser>(parts, widgets, kind);
    };
    const TImageBrowserParts browserParts{FDocument, *FEditor, *FPictureImport, d.Cliparts.Panel,
                                          FServices.WatchFolders};
    FBackgrounds = makeBrowser(browserParts, d.Backgrounds, TPictureKind::Backgrounds);
    FCliparts = makeBrowser(browserParts, d.Cliparts, TPictureKind::Cliparts);
    FPictureTools->BrowseWith(*FBackgrounds, *FCliparts);
    FDesignsLoader = std::make_unique<TDesignsThumbNailLoader>();
    const TDesignBrowser::TParts designParts{
        FDocument, *FFileCommands, d, *FDesignsLoader, this, FServices.WatchFolders, FProfile.DesignRowsSetHeight};
    // One design browser is made per tab; the index picks the tab's widgets and, in FormCreate,
    // its folder name.
    for (int i = 0; i < TDesignBrowser::TabCount; ++i)
        FDesignBrowsers[size_t(i)] = std::make_unique<TDesignBrowser>(designParts, d.DesignTabs[size_t(i)], i);
    d.MainPageControl->OnChange = [this](QObject*) { MainPageControlChange(); };
    // Drags over the label view go to the backgrounds browser, which decides whether the source
    // may be dropped.
    d.LabelView->OnDragOver = [this](QObject*, QObject* source, int, int, TDragState, bool& accept) {
        FormDragOver(source, accept);
    };
    d.LabelView->OnDragDrop = [this](QObject*, QObject* source, int x, int y) { FormDragDrop(source, x, y); };

    FWizard = std::make_unique<TWizard>(FDocument, d, *FEditor, pages, FProfile, FWizardPageWidget);
    // The wizard keeps its own clock unless the services supply one.
    if (FServices.Now)
        FWizard->Now = FServices.Now;
    FCopyDesign = std::make_unique<TCopyDesign>(FDocument, *FEditor, d.LabelView, *ReplaceAddForm);
    if (FProfile.Clipboard) {
        FClipboardCommands = std::make_unique<TClipboardCommands>(FDocument, *FEditor, *FPictureImport);
    } else {
        // The clipboard commands leave with their toolbar; the actions stay
        // disabled so that no shortcut reaches them.
        for (QAction* action : {d.CutAction, d.CopyAction, d.PasteAction}) {
            action->setEnabled(false);
            action->setVisible(false);
        }
        // The cut button's parent widget holds the clipboard toolbar, so hiding that parent hides
        // the whole group.
        if (QWidget* cut = d.Page->findChild<QWidget*>(QStringLiteral("CutButton")))
            cut->parentWidget()->setVisible(false);
    }
    // The profile's absent controls are hidden by object name; a name that matches no child is
    // skipped.
    for (const QString& name : FProfile.AbsentControls)
        if (QWidget* control = d.Page->findChild<QWidget*>(name))
            control->setVisible(false);
    FKeyPreview = std::make_unique<TKeyPreview>(this);
    // Every key pressed in the window passes through the preview to the editor's key handling:
    // nudges, delete and the clipboard shortcuts.
    FKeyPreview->OnKeyDown = [this](QObject*, unsigned short& key, TShiftState shift) { FormKeyDown(key, shift); };
    ConnectCommands();
    FollowDocument();

    // The clipboard state is cached in two flags so that UpdateCommands never queries the
    // clipboard. The lambda runs once now so that the flags start out filled.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        auto update = [this, clipboard] {
            const QMimeData* data = clipboard->mimeData();
            FClipboardHasPicture = data && data->hasImage();
            FClipboardHasText = data && data->hasText();
            UpdateCommands();
        };
        connect(clipboard, &QClipboard::dataChanged, this, update);
        update();
    }
    // Every form's texts, the dialogs' among them (they are the window's
    // children), in the user's language.
    TranslateForm(this);
    // Runs after TranslateForm, so the texts it sets (such as the caption) are not overwritten by
    // the translation.
    FormCreate();
}

TMainForm::~TMainForm()
{
    // FormDestroy sets FDestroyed first, so any UpdateCommands or ApplicationIdle call during the
    // teardown does nothing. A second FormDestroy call returns at once.
    FormDestroy();
    for (auto& browser : FDesignBrowsers)
        browser.reset();
    FBackgrounds.reset();
    FCliparts.reset();
    // The wizard's slots go before the working label that may hold them.
    FWizard->ReleaseSlots();
    FDocument.FreeWizardModel();
    FCopyDesign.reset();
    FWizard.reset();
    FEditor.reset();
    FFileCommands.reset();
    FClipboardCommands.reset();
    FTextTools.reset();
    FPictureTools.reset();
    FPictureImport.reset();
}

void TMainForm::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("FriendlyStatusBar"));
    // A fixed 19-pixel bar without a size grip; the six readout labels fill it from the left.
    bar->setFixedHeight(19);
    bar->setSizeGripEnabled(false);
    struct Readout {
        QLabel** Field;
        const char* Name;
        const char* Hint;
    };
    // Each entry points at the member that receives its label, so the loop below creates the label
    // and stores it in one step. Every label starts out showing a dash.
    const Readout readouts[6] = {
        {&MousePositionXLabel, "MousePositionXLabel", "X position mouse pointer"},
        {&MousePositionYLabel, "MousePositionYLabel", "Y position mouse pointer"},
        {&ObjectDimensionXLabel, "ObjectDimensionXLabel", "Left position selected object"},
        {&ObjectDimensionYLabel, "ObjectDimensionYLabel", "Top position selected object"},
        {&ObjectDimensionWidthLabel, "ObjectDimensionWidthLabel", "Width selected object"},
        {&ObjectDimensionHeightLabel, "ObjectDimensionHeightLabel", "Height selected object"},
    };
    for (const Readout& r : readouts) {
        auto* label = new QLabel(QStringLiteral("-"), bar);
        label->setObjectName(QString::fromLatin1(r.Name));
        label->setToolTip(QString::fromLatin1(r.Hint));
        label->setMinimumWidth(60);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addWidget(label);
        *r.Field = label;
    }
}

// The dialogs are parented to the window, so Qt deletes them with it and TranslateForm reaches
// them as children.
void TMainForm::BuildDialogs()
{
    StartUpForm = new TStartUpForm(this);
    SaveDirectoryForm = new TSaveDirectoryForm(this);
    ReplaceAddForm = new TReplaceAddForm(this);
    SaveChangesForm = new TSaveChangesForm(this);
    NewDesignForm = new TNewDesignForm(this);
    DiscardLabelForm = new TDiscardLabelForm(this);
}

void TMainForm::ConnectCommands()
{
    TDesignerPage& d = *FDesigner;
    connect(d.NewAction, &QAction::triggered, this, [this] { NewButtonClick(); });
    connect(d.OpenAction, &QAction::triggered, this, [this] { OpenButtonClick(); });
    connect(d.SaveAction, &QAction::triggered, this, [this] { SaveButtonClick(); });
    connect(d.PrintAction, &QAction::triggered, this, [this] { PrintButtonClick(); });
    connect(d.HelpAction, &QAction::triggered, this, [this] { HelpbuttonClick(); });
    connect(d.WizardAction, &QAction::triggered, this, [this] { SetNotebookPage(QStringLiteral("WizardPage")); });
    connect(d.CutAction, &QAction::triggered, this, [this] { CutButtonClick(); });
    connect(d.CopyAction, &QAction::triggered, this, [this] { CopyButtonClick(); });
    connect(d.PasteAction, &QAction::triggered, this, [this] { PasteButtonClick(); });
    // The group's ids are face indices assigned by ArrangeFaceButtons, not the buttons' positions
    // in the row.
    connect(d.FaceGroup, &QButtonGroup::idClicked, this, [this](int index) { SetCurrentLabel(index); });
}

void TMainForm::FollowDocument()
{
    // The caption names the document's file; the face buttons show its
    // face; the commands follow its content and selection.
    connect(&FDocument, &TDocument::fileNameChanged, this, [this] { UpdateCaption(); });
    // Checks the current face's button. An index outside the button array is ignored; a negative
    // face becomes a huge size_t and fails the test too.
    connect(&FDocument, &TDocument::faceChanged, this, [this] {
        const size_t index = size_t(FDocument.CurrentLabel());
        if (index < FDesigner->FaceButtons.size())
            FDesigner->FaceButtons[index]->setChecked(true);
    });
    // A change of content, selection or face can each change which commands apply.
    for (auto signal : {&TDocument::contentChanged, &TDocument::selectionChanged, &TDocument::faceChanged})
        connect(&FDocument, signal, this, [this] { UpdateCommands(); });
    connect(&FDocument, &TDocument::modifiedChanged, this, [this] { UpdateCommands(); });
}

// ---------------------------------------------------------------- life cycle

void TMainForm::FormCreate()
{
    // dir ends with a separator, so dir + "Backgrounds" is a child folder.
    const AnsiString& dir = FProgramFolder;
    SetBackgroundsFolder(dir + "Backgrounds");
    SetClipartsFolder(dir + "Cliparts");
    FEditor->ShowTextProperties(nullptr);
    // The main program's templates register themselves when made; another
    // edition registers its whole list at once.
    if (FProfile.Edition == &MainEditionProfile())
        RegisterDocumentClasses();
    else
        FProfile.Edition->RegisterClasses();
    UpdateCaption();
    FFileCommands->SaveDialogFolder = dir + "Other Designs";
    FFileCommands->OpenDialogFolder = dir + "Other Designs";
    for (int i = 0; i < TDesignBrowser::TabCount; ++i)
        FDesignBrowsers[size_t(i)]->SetFolder(dir + TDesignBrowser::Tabs[i].FolderName);
    // aboutToBlock fires each time the event loop is about to wait, so the commands are refreshed
    // after every batch of events. FormDestroy disconnects it.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        FIdleConnection =
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ApplicationIdle(); });
    resize(800, 600);
    // Centres the 800×600 window on its screen's available area.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    // A design named on the command line is opened by its bytes.
    std::vector<AnsiString> args;
    if (FServices.Arguments) {
        for (const QString& arg : *FServices.Arguments)
            args.push_back(FileNameFromDisplay(arg));
    } else if (!TApplication::RawArguments().empty()) {
        args = TApplication::RawArguments();
    } else {
        for (const QString& arg : QCoreApplication::arguments().mid(1))
            args.push_back(FileNameFromDisplay(arg));
    }
    // Exactly one argument whose extension is ".tvd" opens that design directly. Any other count,
    // or any other extension, is ignored. Clearing FFirstShow stops FormShow from asking the
    // start-up question.
    if (args.size() == 1 && LowerFileExt(args[0]) == ".tvd") {
        FFirstShow = false;
        // The first show does not come to the paper now: the edition's paper
        // goes into the printer before the design takes the printer's paper.
        SetEditionPaper();
        SetNotebookPage(QStringLiteral("MainPage"));
        FDesigner->MainPageControl->SetActivePage(FDesigner->MainCurrentDesignTabSheet);
        LoadDesignFile(args[0]);
    }
}

// Spontaneous shows come from the window system, for example a restore from minimized. Only the
// program's own show schedules FormShow, and singleShot(0) runs it once the show has returned.
void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The start-up question is modal: it runs after the show has finished.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TMainForm::FormShow()
{
    // Without StartUpUntilAnswered, the question is asked at most once. It clears FFirstShow, so
    // the paper step and the loop below are skipped.
    if (!FProfile.StartUpUntilAnswered) {
        // The question is asked once; whatever the answer led to, the
        // designer follows.
        if (FFirstShow) {
            FFirstShow = false;
            StartUpForm->Execute();
            FDesigner->LabelView->update();
            if (StartUpForm->Choice() == TStartUpForm::TChoice::Wizard) {
                SetNotebookPage(QStringLiteral("WizardPage"));
            } else {
                if (StartUpForm->Choice() == TStartUpForm::TChoice::Open)
                    OpenButtonClick();
                FDesigner->MainPageControl->SetActivePage(FDesigner->MainCurrentDesignTabSheet);
                SetNotebookPage(QStringLiteral("MainPage"));
            }
        }
    }
    // Reached with FFirstShow still set only in the until-answered mode. The edition's paper is
    // set before the first question.
    if (FFirstShow)
        SetEditionPaper();
    // Repeats while Open is chosen and OpenDesign returns false, which sets FFirstShow back to
    // true. Each round marks the set unmodified before asking.
    while (FFirstShow) {
        FDocument.SetModified(false);
        FFirstShow = false;
        StartUpForm->Execute();
        FDesigner->LabelView->update();
        switch (StartUpForm->Choice()) {
        case TStartUpForm::TChoice::Wizard:
            SetNotebookPage(QStringLiteral("WizardPage"));
            break;
        case TStartUpForm::TChoice::Open:
            if (!OpenDesign()) {
                FFirstShow = true;
            } else {
                FDesigner->MainPageControl->SetActivePage(FDesigner->MainCurrentDesignTabSheet);
                SetNotebookPage(QStringLiteral("MainPage"));
            }
            break;
        default:
            SetNotebookPage(QStringLiteral("MainPage"));
            FDesigner->MainPageControl->SetActivePage(FDesigner->MainCurrentDesignTabSheet);
            break;
        }
    }
    // FormShow runs on every programmatic show, so the browsers' show handling and the calibration
    // load run each time too.
    for (auto& browser : FDesignBrowsers)
        browser->FormShow();
    if (FPrintPage)
        FPrintPage->LoadCalibration();
}

void TMainForm::ApplicationIdle()
{
    if (FDestroyed)
        return;
    UpdateCommands();
}

void TMainForm::UpdateCommands()
{
    if (FDestroyed || !FDesigner)
        return;
    // The wizard is offered while any of the four faces is empty; with all four filled it is
    // disabled.
    TModelSet* set = LabelSet();
    const bool anyEmpty = set->GetCD1()->IsEmpty() || set->GetCD2()->IsEmpty() || set->GetJewelFront()->IsEmpty() ||
                          set->GetTrayCard()->IsEmpty();
    FDesigner->WizardAction->setEnabled(anyEmpty);
    // Without the clipboard profile the clipboard actions keep the disabled state set in the
    // constructor.
    if (!FProfile.Clipboard)
        return;
    FDesigner->PasteAction->setEnabled(FClipboardHasPicture || FClipboardHasText);
    // Cut and copy need a selected object; paste needs a picture or text on the clipboard.
    const bool selected = SelectedObject() != nullptr;
    FDesigner->CutAction->setEnabled(selected);
    FDesigner->CopyAction->setEnabled(selected);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    // canClose starts true; only FormCloseQuery can veto the close.
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TMainForm::FormCloseQuery(bool& canClose)
{
    // GiveUpCurrentSet may ask about unsaved changes; a false result keeps the window open.
    if (!FFileCommands->GiveUpCurrentSet(TGiveUpRoad::Close))
        canClose = false;
}

void TMainForm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    // The print calibration is saved once, at the first FormDestroy call.
    if (FPrintPage)
        FPrintPage->SaveCalibration();
    disconnect(FIdleConnection);
}

// ---------------------------------------------------------------- pages

QString TMainForm::NotebookPage() const
{
    return TNotebookPages(MainNotebook).Current();
}

void TMainForm::SetNotebookPage(const QString& name)
{
    TNotebookPages(MainNotebook).Show(name);
}

void TMainForm::MainNotebookPageChanged()
{
    // Entering the designer takes back the controls the wizard borrowed, entering the print page
    // prepares it, and entering the wizard page starts the wizard.
    const QString page = NotebookPage();
    if (page == QLatin1String("MainPage"))
        RestoreEditorControls();
    if (page == QLatin1String("PrintPage"))
        PreparePrintPage();
    if (page == QLatin1String("WizardPage"))
        StartWizard();
}

void TMainForm::RestoreEditorControls()
{
    TDesignerPage& d = *FDesigner;
    // Each control is paired with the designer panel it belongs in. The wizard page may take these
    // controls into its own layout.
    const std::pair<QWidget*, QWidget*> borrowed[] = {
        {d.Backgrounds.ScrollBox, d.Backgrounds.ScrollBoxPanel},
        {d.Cliparts.ScrollBox, d.Cliparts.ScrollBoxPanel},
        {static_cast<QWidget*>(d.TextMemo), d.TextMemoPanel},
        {static_cast<QWidget*>(d.LabelView), d.LabelViewPanel},
    };
    for (const auto& [control, panel] : borrowed) {
        // A control is re-added to its panel's layout only when it has a different parent, and it
        // is shown again after the move.
        if (control->parentWidget() != panel) {
            panel->layout()->addWidget(control);
            control->show();
        }
    }
    // Once the designer is shown again, the wizard's slots are released and its working model
    // freed, in that order.
    FWizard->ReleaseSlots();
    FDocument.FreeWizardModel();
}

void TMainForm::PrintButtonClick()
{
    SetNotebookPage(QStringLiteral("PrintPage"));
}

void TMainForm::PrintBackButtonClick()
{
    SetNotebookPage(QStringLiteral("MainPage"));
}

void TMainForm::HelpbuttonClick()
{
    const QString name = HelpName();
    // An empty help folder from the services uses OpenHelpContents' own folder.
    if (FServices.HelpFolder.empty())
        OpenHelpContents(name);
    else
        OpenHelpContents(name, FServices.HelpFolder);
}

// Only delegates to AddTrailingSeparator.
AnsiString TMainForm::AddTrailingBackslash(const AnsiString& path)
{
    return AddTrailingSeparator(path);
}

void TMainForm::PreparePrintPage()
{
    if (FPrintPage)
        FPrintPage->PreparePrintPage();
}

void TMainForm::ArrangeFaceButtons()
{
    // The edition's faces take the buttons the profile names, in face
    // order; the others leave the row.
    const std::array<QToolButton*, 8> all = FDesigner->FaceButtons;
    const std::vector<int>& used = FProfile.FaceButtons;
    std::array<QToolButton*, 8> arranged{};
    // Unused buttons are placed after the used ones, so the used faces occupy arranged[0] up to
    // used.size()-1.
    size_t next = used.size();
    for (size_t b = 0; b < all.size(); ++b) {
        // Every button leaves the group first, so that the ids given below are exactly the face
        // order.
        FDesigner->FaceGroup->removeButton(all[b]);
        const auto at = std::find(used.begin(), used.end(), int(b));
        if (at == used.end()) {
            all[b]->setVisible(false);
            all[b]->setChecked(false);
            arranged[next++] = all[b];
        }
    }
    for (size_t face = 0; face < used.size(); ++face) {
        QToolButton* button = all[size_t(used[face])];
        FDesigner->FaceGroup->addButton(button, int(face));
        arranged[face] = button;
    }
    FDesigner->FaceButtons = arranged;
    if (!used.empty())
        arranged[0]->setChecked(true);
}

QString TMainForm::HelpName() const
{
    return FProfile.HelpName();
}

void TMainForm::StartWizard()
{
    FWizard->StartWizard();
}

void TMainForm::SetEditionPaper()
{
    if (!FPrintPage)
        return;
    // The edition's paper goes to the printer first; the set then takes the printer's paper size.
    FPrintPage->SetPrinterPaperSize(FProfile.EditionPaper());
    // The edition's paper is no edit of the user's: a set nobody changed
    // stays unchanged, so closing it asks nothing.
    const bool modified = FDocument.IsModified();
    LabelSet()->SetPaper(GetPrinterPaperSize());
    FDocument.SetModified(modified);
}

int TMainForm::GetPrinterPaperSize()
{
    // Without a print page the paper size is 0.
    return FPrintPage ? FPrintPage->GetPrinterPaperSize() : 0;
}

// ---------------------------------------------------------------- caption

QString TMainForm::Title() const
{
    return FProfile.Title();
}

void TMainForm::UpdateCaption()
{
    const AnsiString& shownName = FDocument.ShownFileName();
    // With no shown file name the caption is the plain title; otherwise the profile forms it from
    // the file's path.
    if (shownName.empty())
        setWindowTitle(Title());
    else
        setWindowTitle(FProfile.FileCaption(PathFromAnsi(shownName)));
}

// ---------------------------------------------------------------- editor forwarders

void TMainForm::SetCurrentLabel(int index)
{
    FEditor->SetCurrentLabel(index);
}

void TMainForm::FormKeyDown(unsigned short& key, TShiftState shift)
{
    FEditor->FormKeyDown(key, shift);
}

// ---------------------------------------------------------------- file commands

void TMainForm::NewButtonClick()
{
    FFileCommands->NewButtonClick();
}

void TMainForm::OpenButtonClick()
{
    FFileCommands->OpenButtonClick();
}

void TMainForm::SaveButtonClick()
{
    FFileCommands->SaveButtonClick();
}

bool TMainForm::SaveDesign()
{
    return FFileCommands->SaveDesign();
}

bool TMainForm::OpenDesign()
{
    return FFileCommands->OpenDesign();
}

bool TMainForm::SaveLabelSet(const AnsiString& name)
{
    return FFileCommands->SaveLabelSet(name);
}

bool TMainForm::LoadDesignFile(const AnsiString& name)
{
    return FFileCommands->LoadDesignFile(name);
}

void TMainForm::ShowFirstUsedLabel()
{
    FFileCommands->ShowFirstUsedLabel();
}

// ---------------------------------------------------------------- clipboard commands

void TMainForm::CutButtonClick()
{
    // Without the clipboard profile there is no clipboard commands object, and these three
    // handlers do nothing.
    if (FClipboardCommands)
        FClipboardCommands->CutButtonClick();
}

void TMainForm::CopyButtonClick()
{
    if (FClipboardCommands)
        FClipboardCommands->CopyButtonClick();
}

void TMainForm::PasteButtonClick()
{
    if (FClipboardCommands)
        FClipboardCommands->PasteButtonClick();
}

// ---------------------------------------------------------------- folders

void TMainForm::SetAudioDesignsFolder(const AnsiString& folder)
{
    // Design tab 0 is the one whose folder this sets.
    FDesignBrowsers[0]->SetFolder(folder);
}

bool TMainForm::FolderHasDesign(const AnsiString& folder) const
{
    return TDesignBrowser::FolderHasDesign(folder);
}

// Forwards thumbnail clicks to the design browser on tab 0.
void TMainForm::DesignsThumbNailClick(QObject* sender)
{
    FDesignBrowsers[0]->DesignsThumbNailClick(sender);
}

void TMainForm::MainPageControlChange()
{
    // Static: the design browsers react to the tab change through the designer page as a whole,
    // not through one browser.
    TDesignBrowser::MainPageControlChange(*FDesigner);
}

TPictureBrowser& TMainForm::Backgrounds()
{
    // A reference dynamic_cast throws std::bad_cast if the profile's factory made a different
    // browser type.
    return dynamic_cast<TPictureBrowser&>(*FBackgrounds);
}

TPictureBrowser& TMainForm::Cliparts()
{
    return dynamic_cast<TPictureBrowser&>(*FCliparts);
}

void TMainForm::SetBackgroundsFolder(const AnsiString& folder)
{
    FBackgrounds->SetFolder(folder);
}

void TMainForm::SetClipartsFolder(const AnsiString& folder)
{
    FCliparts->SetFolder(folder);
}

void TMainForm::FormDragOver(QObject* source, bool& accept)
{
    // Both drag handlers go to the backgrounds browser only, matching the label view's hookup in
    // the constructor.
    FBackgrounds->FormDragOver(source, accept);
}

void TMainForm::FormDragDrop(QObject* source, int x, int y)
{
    FBackgrounds->FormDragDrop(source, x, y);
}

// ---------------------------------------------------------------- text and picture tools

void TMainForm::TextNewTextButtonClick()
{
    FTextTools->TextNewTextButtonClick();
}

void TMainForm::TextClearTextButtonClick()
{
    FTextTools->TextClearTextButtonClick();
}

void TMainForm::TextClearAllTextsButtonClick()
{
    FTextTools->TextClearAllTextsButtonClick();
}

bool TMainForm::AddClipartImage(const AnsiString& fileName)
{
    // Returns the picture tools' result of adding the named clipart file.
    return FPictureTools->AddClipartImage(fileName);
}

void TMainForm::ClipartDeleteButtonClick()
{
    FPictureTools->ClipartDeleteButtonClick();
}
