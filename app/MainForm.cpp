#include "app/MainForm.h"
#include "app/CopyDesign.h"
#include "app/ClipboardCommands.h"
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/DiscardLabelForm.h"
#include "app/FileCommands.h"
#include "app/FormTranslator.h"
#include "app/HelpPages.h"
#include "app/LabelEditor.h"
#include "app/NewDesignForm.h"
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
#include "components/PlusSpinEdit.h"
#include "components/ThumbNailLoader.h"
#include "model/ClipartObject.h"
#include "model/DocumentClasses.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/DialogService.h"
#include "platform/FileNames.h"
#include "platform/KeyPreview.h"
#include "platform/PixelGraphic.h"
#include "platform/StringList.h"
#include "platform/Translator.h"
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
    FProgramFolder = FServices.ProgramFolder.isEmpty() ? ProgramDataFolder()
                                                       : AddTrailingSeparator(FServices.ProgramFolder);
    FPaintBitmap = std::make_unique<TBitmap>();

    MainNotebook = new QStackedWidget(this);
    MainNotebook->setObjectName(QStringLiteral("MainNotebook"));
    setCentralWidget(MainNotebook);
    QWidget* mainPage = AddNotebookPage(MainNotebook, "MainPage");
    FPrintPageWidget = AddNotebookPage(MainNotebook, "PrintPage");
    FWizardPageWidget = AddNotebookPage(MainNotebook, "WizardPage");
    FDesigner = std::make_unique<TDesignerPage>(mainPage);
    ArrangeFaceButtons();
    if (FProfile.MainPrintPage)
        FPrintPage = std::make_unique<TPrintPage>(*this, FDocument, FPrintPageWidget);
    BuildStatusBar();
    BuildDialogs();
    // The window opens on the print page; the page handlers are connected
    // only afterwards, so that nothing is prepared while the window is built.
    MainNotebook->setCurrentWidget(FPrintPageWidget);
    connect(MainNotebook, &QStackedWidget::currentChanged, this, [this] { MainNotebookPageChanged(); });

    const TImageBrowserFactory makeBrowser =
        FProfile.ImageBrowser ? FProfile.ImageBrowser
                              : [](TMainForm& form, TDocument& document, const TBrowserWidgets& widgets,
                                   TPictureKind kind) -> std::unique_ptr<TImageBrowser> {
            return std::make_unique<TPictureBrowser>(form, document, widgets, kind);
        };
    FBackgrounds = makeBrowser(*this, FDocument, FDesigner->Backgrounds, TPictureKind::Backgrounds);
    FCliparts = makeBrowser(*this, FDocument, FDesigner->Cliparts, TPictureKind::Cliparts);
    FDesignsLoader = std::make_unique<TDesignsThumbNailLoader>();
    for (int i = 0; i < TDesignBrowser::TabCount; ++i)
        FDesignBrowsers[size_t(i)] =
            std::make_unique<TDesignBrowser>(*this, FDocument, FDesigner->DesignTabs[size_t(i)], i, *FDesignsLoader);
    FDesigner->MainPageControl->OnChange = [this](QObject*) { MainPageControlChange(); };
    FDesigner->LabelView->OnDragOver = [this](QObject*, QObject* source, int, int, TDragState, bool& accept) {
        FormDragOver(source, accept);
    };
    FDesigner->LabelView->OnDragDrop = [this](QObject*, QObject* source, int x, int y) { FormDragDrop(source, x, y); };

    FEditor = std::make_unique<TLabelEditor>(*this, FDocument);
    FFileCommands = std::make_unique<TFileCommands>(*this, FDocument);
    FWizard = std::make_unique<TWizard>(*this, FDocument, FWizardPageWidget);
    if (FServices.Now)
        FWizard->Now = FServices.Now;
    FCopyDesign = std::make_unique<TCopyDesign>(*this, FDocument);
    if (FProfile.Clipboard) {
        FClipboardCommands = std::make_unique<TClipboardCommands>(*this, FDocument);
    } else {
        // The clipboard commands leave with their toolbar; the actions stay
        // disabled so that no shortcut reaches them.
        for (QAction* action : {FDesigner->CutAction, FDesigner->CopyAction, FDesigner->PasteAction}) {
            action->setEnabled(false);
            action->setVisible(false);
        }
        if (QWidget* cut = FDesigner->Page->findChild<QWidget*>(QStringLiteral("CutButton")))
            cut->parentWidget()->setVisible(false);
    }
    for (const QString& name : FProfile.AbsentControls)
        if (QWidget* control = FDesigner->Page->findChild<QWidget*>(name))
            control->setVisible(false);
    FTextTools = std::make_unique<TTextTools>(*this, FDocument);
    FPictureTools = std::make_unique<TPictureTools>(*this, FDocument);
    FKeyPreview = std::make_unique<TKeyPreview>(this);
    FKeyPreview->OnKeyDown = [this](QObject*, unsigned short& key, TShiftState shift) { FormKeyDown(key, shift); };
    ConnectCommands();

    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        auto update = [this, clipboard] {
            const QMimeData* data = clipboard->mimeData();
            FClipboardHasPicture = data && data->hasImage();
            FClipboardHasText = data && data->hasText();
        };
        connect(clipboard, &QClipboard::dataChanged, this, update);
        update();
    }
    // Every form's texts, the dialogs' among them (they are the window's
    // children), in the user's language.
    TranslateForm(this);
    FormCreate();
}

TMainForm::~TMainForm()
{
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
}

void TMainForm::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("FriendlyStatusBar"));
    bar->setFixedHeight(19);
    bar->setSizeGripEnabled(false);
    struct Readout {
        QLabel** Field;
        const char* Name;
        const char* Hint;
    };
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
    connect(d.CutAction, &QAction::triggered, this, [this] {
        if (FEditor->CutSelected)
            FEditor->CutSelected();
    });
    connect(d.CopyAction, &QAction::triggered, this, [this] {
        if (FEditor->CopySelected)
            FEditor->CopySelected();
    });
    connect(d.PasteAction, &QAction::triggered, this, [this] {
        if (FEditor->PasteFromClipboard)
            FEditor->PasteFromClipboard();
    });
    connect(d.FaceGroup, &QButtonGroup::idClicked, this, [this](int index) { SetCurrentLabel(index); });
}

// ---------------------------------------------------------------- life cycle

void TMainForm::FormCreate()
{
    const QString dir = FProgramFolder;
    SetBackgroundsFolder(PathToAnsi(dir + QStringLiteral("Backgrounds")));
    SetClipartsFolder(PathToAnsi(dir + QStringLiteral("Cliparts")));
    ShowTextProperties(nullptr);
    // The main program's templates register themselves when made; another
    // edition registers its whole list at once.
    if (FProfile.Edition == &MainEditionProfile())
        RegisterDocumentClasses();
    else
        FProfile.Edition->RegisterClasses();
    UpdateCaption();
    FFileCommands->SaveDialogFolder = dir + QStringLiteral("Other Designs");
    FFileCommands->OpenDialogFolder = dir + QStringLiteral("Other Designs");
    SetAudioDesignsFolder(PathToAnsi(dir + QStringLiteral("Audio Designs")));
    SetBackupDesignsFolder(PathToAnsi(dir + QStringLiteral("Backup Designs")));
    SetGameDesignsFolder(PathToAnsi(dir + QStringLiteral("Game Designs")));
    SetFreeStyleDesignsFolder(PathToAnsi(dir + QStringLiteral("Freestyle Designs")));
    SetYourDesignsFolder(PathToAnsi(dir + QStringLiteral("Other Designs")));
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        FIdleConnection = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                  [this] { ApplicationIdle(); });
    resize(800, 600);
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

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The start-up question is modal: it runs after the show has finished.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TMainForm::FormShow()
{
    if (!FProfile.StartUpUntilAnswered) {
        // The question is asked once; whatever the answer led to, the
        // designer follows.
        if (FFirstShow) {
            FFirstShow = false;
            StartUpForm->Execute();
            InvalidateLabelView();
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
    if (FFirstShow)
        SetEditionPaper();
    while (FFirstShow) {
        LabelSet()->SetModified(false);
        FFirstShow = false;
        StartUpForm->Execute();
        InvalidateLabelView();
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
    for (auto& browser : FDesignBrowsers)
        browser->FormShow();
    if (FPrintPage)
        FPrintPage->LoadCalibration();
}

void TMainForm::ApplicationIdle()
{
    if (FDestroyed)
        return;
    TModelSet* set = LabelSet();
    const bool anyEmpty = set->GetCD1()->IsEmpty() || set->GetCD2()->IsEmpty() || set->GetJewelFront()->IsEmpty() ||
                          set->GetTrayCard()->IsEmpty();
    FDesigner->WizardAction->setEnabled(anyEmpty);
    if (!FProfile.Clipboard)
        return;
    FDesigner->PasteAction->setEnabled(FClipboardHasPicture || FClipboardHasText);
    const bool selected = SelectedObject() != nullptr;
    FDesigner->CutAction->setEnabled(selected);
    FDesigner->CopyAction->setEnabled(selected);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TMainForm::FormCloseQuery(bool& canClose)
{
    if (!FFileCommands->GiveUpCurrentSet(TGiveUpRoad::Close))
        canClose = false;
}

void TMainForm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    if (FPrintPage)
        FPrintPage->SaveCalibration();
    disconnect(FIdleConnection);
}

// ---------------------------------------------------------------- pages

QString TMainForm::NotebookPage() const
{
    QWidget* page = MainNotebook->currentWidget();
    return page ? page->objectName() : QString();
}

void TMainForm::SetNotebookPage(const QString& name)
{
    if (QWidget* page = MainNotebook->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        MainNotebook->setCurrentWidget(page);
}

void TMainForm::MainNotebookPageChanged()
{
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
    const std::pair<QWidget*, QWidget*> borrowed[] = {
        {d.Backgrounds.ScrollBox, d.Backgrounds.ScrollBoxPanel},
        {d.Cliparts.ScrollBox, d.Cliparts.ScrollBoxPanel},
        {static_cast<QWidget*>(d.TextMemo), d.TextMemoPanel},
        {static_cast<QWidget*>(d.LabelView), d.LabelViewPanel},
    };
    for (const auto& [control, panel] : borrowed) {
        if (control->parentWidget() != panel) {
            panel->layout()->addWidget(control);
            control->show();
        }
    }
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
    if (FServices.HelpFolder.isEmpty())
        OpenHelpContents(name);
    else
        OpenHelpContents(name, FServices.HelpFolder);
}

AnsiString TMainForm::AddTrailingBackslash(const AnsiString& path)
{
    return PathToAnsi(AddTrailingSeparator(PathFromAnsi(path)));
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
    size_t next = used.size();
    for (size_t b = 0; b < all.size(); ++b) {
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

TRegistryObject* TMainForm::Settings() const
{
    return FProfile.Settings();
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
    SetPrinterPaperSize(FProfile.EditionPaper());
    // The edition's paper is no edit of the user's: a set nobody changed
    // stays unchanged, so closing it asks nothing.
    const bool modified = LabelSet()->IsModified();
    LabelSet()->SetPaper(GetPrinterPaperSize());
    LabelSet()->SetModified(modified);
}

int TMainForm::GetPrinterPaperSize()
{
    return FPrintPage ? FPrintPage->GetPrinterPaperSize() : 0;
}

void TMainForm::SetPrinterPaperSize(int paper)
{
    if (FPrintPage)
        FPrintPage->SetPrinterPaperSize(paper);
}

QString TMainForm::GetPaperName() { return FPrintPage->GetPaperName(); }
bool TMainForm::ConfirmPaperType() { return FPrintPage->ConfirmPaperType(); }
void TMainForm::DrawLabelOnPage(TModel& face, TCanvas& canvas, bool printing, bool design, const TMmPoint& origin,
                                double sx, double sy)
{
    ::DrawLabelOnPage(face, canvas, printing, design, origin, sx, sy);
}
void TMainForm::DrawPageFrame(TCanvas& canvas, const TMmPoint& origin, double s)
{
    if (LabelSet())
        ::DrawPageFrame(canvas, origin, s, LabelSet()->GetPageWidth(), LabelSet()->GetPageHeight());
}
void TMainForm::PrintPrintCD1ButtonClick() { FPrintPage->PrintPrintCD1ButtonClick(); }
void TMainForm::PrintPrintCD2ButtonClick() { FPrintPage->PrintPrintCD2ButtonClick(); }
void TMainForm::PrintPrintJewelFrontButtonClick() { FPrintPage->PrintPrintJewelFrontButtonClick(); }
void TMainForm::PrintPrintTrayCardButtonClick() { FPrintPage->PrintPrintTrayCardButtonClick(); }
void TMainForm::PrintSetupA4ButtonClick() { FPrintPage->PrintSetupA4ButtonClick(); }
void TMainForm::PrintSetupLetterButtonClick() { FPrintPage->PrintSetupLetterButtonClick(); }
void TMainForm::SpinEditChange() { FPrintPage->SpinEditChange(); }
void TMainForm::PrintPanelControllersChangeExpanded(QObject* sender)
{
    FPrintPage->PrintPanelControllersChangeExpanded(sender);
}
void TMainForm::PrintLabelViewPaint() { FPrintPage->PrintLabelViewPaint(); }
void TMainForm::PrintPrintButtonClick() { FPrintPage->PrintPrintButtonClick(); }
void TMainForm::PrintCalibrationSheetButtonClick() { FPrintPage->PrintCalibrationSheetButtonClick(); }

// ---------------------------------------------------------------- caption

QString TMainForm::Title() const
{
    return FProfile.Title();
}

void TMainForm::UpdateCaption()
{
    setWindowTitle(Title());
}

void TMainForm::SetCaptionFileName(const AnsiString& shownName)
{
    if (shownName.empty())
        UpdateCaption();
    else
        setWindowTitle(FProfile.FileCaption(PathFromAnsi(shownName)));
}

// ---------------------------------------------------------------- editor forwarders

void TMainForm::SetCurrentLabel(int index)
{
    FEditor->SetCurrentLabel(index);
}

void TMainForm::InvalidateLabelView()
{
    FDesigner->LabelView->update();
}

void TMainForm::ShowPositionInfo(TGraphicObject* object, const TMmPoint& p)
{
    FEditor->ShowPositionInfo(object, p);
}

void TMainForm::ShowTextProperties(TTextObject* text)
{
    FEditor->ShowTextProperties(text);
}

void TMainForm::EnableTextControls(bool on)
{
    FEditor->EnableTextControls(on);
}

void TMainForm::SyncTextPanel()
{
    FEditor->SyncTextPanel();
}

void TMainForm::SyncTransparentButton()
{
    FEditor->SyncTransparentButton();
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

TAnswer TMainForm::AskSaveChanges()
{
    return FFileCommands->AskSaveChanges();
}

bool TMainForm::SaveLabelSet(const AnsiString& name)
{
    return FFileCommands->SaveLabelSet(name);
}

bool TMainForm::ConfirmOverwrite(const AnsiString& name)
{
    return FFileCommands->ConfirmOverwrite(name);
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

void TMainForm::SetDesignsFolder(int tab, AnsiString& field, const AnsiString& folder)
{
    FDesignBrowsers[size_t(tab)]->SetFolder(folder);
    field = FDesignBrowsers[size_t(tab)]->Folder();
}

void TMainForm::SetAudioDesignsFolder(const AnsiString& folder)
{
    SetDesignsFolder(0, FAudioDesignsFolder, folder);
}

void TMainForm::SetBackupDesignsFolder(const AnsiString& folder)
{
    SetDesignsFolder(1, FBackupDesignsFolder, folder);
}

void TMainForm::SetGameDesignsFolder(const AnsiString& folder)
{
    SetDesignsFolder(2, FGameDesignsFolder, folder);
}

void TMainForm::SetFreeStyleDesignsFolder(const AnsiString& folder)
{
    SetDesignsFolder(3, FFreeStyleDesignsFolder, folder);
}

void TMainForm::SetYourDesignsFolder(const AnsiString& folder)
{
    SetDesignsFolder(4, FYourDesignsFolder, folder);
}

bool TMainForm::FolderHasDesign(const AnsiString& folder) const
{
    return TDesignBrowser::FolderHasDesign(folder);
}

void TMainForm::DesignsThumbNailClick(QObject* sender)
{
    FDesignBrowsers[0]->DesignsThumbNailClick(sender);
}

void TMainForm::MainPageControlChange()
{
    TDesignBrowser::MainPageControlChange(*this);
}

TPictureBrowser& TMainForm::Backgrounds()
{
    return dynamic_cast<TPictureBrowser&>(*FBackgrounds);
}

TPictureBrowser& TMainForm::Cliparts()
{
    return dynamic_cast<TPictureBrowser&>(*FCliparts);
}

void TMainForm::SetBackgroundsFolder(const AnsiString& folder)
{
    FBackgrounds->SetFolder(folder);
    FBackgroundsFolder = FBackgrounds->Folder();
}

void TMainForm::SetClipartsFolder(const AnsiString& folder)
{
    FCliparts->SetFolder(folder);
    FClipartsFolder = FCliparts->Folder();
}

void TMainForm::FormDragOver(QObject* source, bool& accept)
{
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

void TMainForm::TextFontButtonClick()
{
    FTextTools->TextFontButtonClick();
}

void TMainForm::TextColorButtonClick()
{
    FTextTools->TextColorButtonClick();
}

void TMainForm::TextBoldButtonClick()
{
    FTextTools->TextBoldButtonClick();
}

void TMainForm::TextItalicButtonClick()
{
    FTextTools->TextItalicButtonClick();
}

void TMainForm::TextUnderlineButtonClick()
{
    FTextTools->TextUnderlineButtonClick();
}

void TMainForm::TextClearTextButtonClick()
{
    FTextTools->TextClearTextButtonClick();
}

void TMainForm::TextClearAllTextsButtonClick()
{
    FTextTools->TextClearAllTextsButtonClick();
}

void TMainForm::DeleteTextObject(TTextObject* text)
{
    FTextTools->DeleteTextObject(text);
}

bool TMainForm::LoadBackgroundImage(const AnsiString& fileName)
{
    return FPictureTools->LoadBackgroundImage(fileName);
}

bool TMainForm::AddClipartImage(const AnsiString& fileName)
{
    return FPictureTools->AddClipartImage(fileName);
}

void TMainForm::BackgroundDeleteButtonClick()
{
    FPictureTools->BackgroundDeleteButtonClick();
}

void TMainForm::BackgroundImportImageButtonClick()
{
    FPictureTools->BackgroundImportImageButtonClick();
}

void TMainForm::ClipartDeleteButtonClick()
{
    FPictureTools->ClipartDeleteButtonClick();
}

void TMainForm::ClipartImportButtonClick()
{
    FPictureTools->ClipartImportButtonClick();
}

void TMainForm::ClearBackground(TBackgroundObject* background)
{
    FPictureTools->ClearBackground(background);
}

void TMainForm::DeleteClipartObject(TClipartObject* clipart)
{
    FPictureTools->DeleteClipartObject(clipart);
}
