#include "app/FileCommands.h"
#include "app/DesignerPage.h"
#include "app/Document.h"
#include "app/LabelEditor.h"
#include "app/PrintPage.h"
#include "app/WindowProfile.h"
#include "components/LabelView.h"
#include "app/ProgramFolder.h"
#include "app/NewDesignForm.h"
#include "app/SaveChangesForm.h"
#include "app/SaveDirectoryForm.h"
#include "app/SaveProgress.h"
#include "components/ExtPageControl.h"
#include "model/DataModule.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/application/Application.h"
#include "platform/application/CursorGuard.h"
#include "platform/application/DialogService.h"
#include "platform/Exception.h"
#include "platform/files/FileError.h"
#include "platform/files/FileNames.h"
#include "platform/files/FolderNames.h"
#include "platform/text/Translator.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QToolButton>
#include <new>
#include <sys/stat.h>

namespace {

// The absolute folder of a file's path.
AnsiString FolderOf(const AnsiString& path)
{
    return ExtractFileDir(ExpandFileName(path));
}

// The name after a path's folder, as shown.
QString ShownNameOnly(const AnsiString& path)
{
    return FileNameToDisplay(ExtractFileName(path));
}

// The file name is nothing but an extension: nothing stands before its
// only dot (".tvd", ".").
bool IsBareExtension(const QString& path)
{
    return QFileInfo(path).fileName().lastIndexOf(QLatin1Char('.')) == 0;
}

// Tells the user that the save needs a name typed before its extension.
void AskForAName()
{
    Dialogs().MessageBox(Tr("Please type a name for the design."), Tr("Save Deru CD Coverwright File"),
                         MB_OK | MB_ICONINFORMATION);
}

// A file, folder or anything else of that name is there.
bool PathExists(const AnsiString& name)
{
    struct stat st {};
    return !name.empty() && ::lstat(name.c_str(), &st) == 0;
}

}  // namespace

TFileCommands::TFileCommands(TDocument& document, const TParts& parts) : FDocument(document), FParts(parts) {}

int TFileCommands::PrinterPaper() const
{
    return FParts.PrintPage ? FParts.PrintPage->GetPrinterPaperSize() : 0;
}

QString TFileCommands::DesignFilter()
{
    return QtFileFilter(Tr("Coverwright Files|*.tvd|All Files|*.*"));
}

TAnswer TFileCommands::AskSaveChanges()
{
    FParts.SaveChanges.Execute();
    return FParts.SaveChanges.Answer();
}

bool TFileCommands::GiveUpCurrentSet(TGiveUpRoad road)
{
    if (!FDocument.LabelSet()->IsModified())
        return true;
    const TAnswer answer = AskSaveChanges();
    FParts.Designer.LabelView->update();
    if (answer == TAnswer::Cancel)
        return false;
    if (answer == TAnswer::DontSave)
        return true;
    const TWindowProfile& profile = FParts.Profile;
    switch (road) {
    case TGiveUpRoad::New:
        return SaveThrough(profile.NewSave);
    case TGiveUpRoad::Open:
        return SaveThrough(profile.OpenSave);
    case TGiveUpRoad::Close:
        return SaveThrough(profile.CloseSave);
    case TGiveUpRoad::DesignTile:
        return SaveThrough(profile.DesignTileSave);
    }
    return false;
}

void TFileCommands::NewButtonClick()
{
    if (!GiveUpCurrentSet(TGiveUpRoad::New))
        return;
    auto set = FDocument.NewSet();
    set->SetPaper(PrinterPaper());
    set->SetModified(false);
    FDocument.ReplaceSet(std::move(set));
    FDocument.SetShownFileName("");
    ShowFirstUsedLabel();
    QCoreApplication::processEvents();
    FParts.NewDesign.Execute();
    FParts.Designer.LabelView->update();
    if (FParts.NewDesign.Choice() == TNewDesignForm::TChoice::Wizard) {
        FParts.Pages.Show(QStringLiteral("WizardPage"));
    } else {
        TDesignerPage& d = FParts.Designer;
        d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
    }
}

AnsiString TFileCommands::RunSaveDialog(bool confirmOverwrite)
{
    const QString proposed = FileNameForQt(SaveDialogFolder, SaveDialogFileName);
    QString name;
    // A name that is only an extension (".tvd", the proposal of a set never
    // saved, accepted as it stands) names no design: it would be a hidden
    // file. A box says so, then the dialog asks again.
    for (;;) {
        name = Dialogs().GetSaveFileName(FParts.Window, Tr("Save Deru CD Coverwright File"), proposed, DesignFilter(),
                                         confirmOverwrite);
        if (name.isEmpty())
            return AnsiString();
        if (!IsBareExtension(name))
            break;
        AskForAName();
    }
    // The dialog's default extension is "tvd" in every edition; only the
    // proposed name and the filters follow the edition's dictionary.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".tvd");
    AnsiString chosen = FileNameFromDisplay(name);
    // The set's own file is named by its own bytes, which its shown name
    // may not give back (another file may show the same); any other name
    // by the file it shows.
    const AnsiString own = FDocument.LabelSet()->GetFileName();
    if (!own.empty() && FolderOf(own) == FolderOf(chosen) && ShownNameOnly(own) == ShownNameOnly(chosen))
        chosen = own;
    SaveDialogFolder = FolderOf(chosen);
    SaveDialogFileName = ExtractFileName(chosen);
    return chosen;
}

bool TFileCommands::SaveDesign()
{
    return SaveThrough(TSaveRoad{true, TSaveRoad::TProposal::Untitled, false});
}

bool TFileCommands::SaveThrough(const TSaveRoad& road)
{
    TModelSet* set = FDocument.LabelSet();
    const AnsiString own = set->GetFileName();
    if (road.Proposal != TSaveRoad::TProposal::AsLeft) {
        if (own.empty()) {
            if (road.AskFolder) {
                FParts.SaveDirectory.Execute();
                if (FParts.SaveDirectory.FCancelled)
                    return false;
                AnsiString folder = FParts.ProgramFolder + FParts.SaveDirectory.FDirectory;
                if (!folder.empty() && folder.back() == '/')
                    folder.pop_back();
                // The folder may have gone since the program made it at
                // start; a dialog started in a folder that is not there
                // would start in the working folder instead and save the
                // design where no tab shows it. It is made again, or
                // nothing is saved.
                if (const int error = MakeDataFolder(folder)) {
                    Dialogs().MessageBox(FileErrorText(EFileError(TFileFailure::CreateFolder, folder, error)),
                                         Tr("File Error"), MB_OK | MB_ICONERROR);
                    return false;
                }
                SaveDialogFolder = folder;
            }
            const QString base = road.Proposal == TSaveRoad::TProposal::Untitled
                                     ? Tr(FParts.Profile.UntitledName.toLatin1().constData())
                                     : QStringLiteral(".");
            SaveDialogFileName = PathToAnsi(base + AnsiToQString(DesignFileExtension()));
        } else {
            SaveDialogFileName = ExtractFileName(own);
            SaveDialogFolder = FolderOf(own);
        }
    }
    AnsiString name;
    for (;;) {
        name = RunSaveDialog(road.DialogConfirmsOverwrite);
        if (name.empty())
            return false;
        if (road.DialogConfirmsOverwrite || !PathExists(name) || name == own || ConfirmOverwrite(name))
            break;
    }
    QCoreApplication::processEvents();
    if (!SaveLabelSet(name))
        return false;
    FDocument.SetShownFileName(ExtractFileName(set->GetFileName()));
    return true;
}

bool TFileCommands::ConfirmOverwrite(const AnsiString& name)
{
    if (!PathExists(name))
        return false;
    const QString shown = ShownNameOnly(name);
    const QString& custom = FParts.Profile.OverwriteText;
    const QString text = !custom.isEmpty() ? custom.arg(shown)
                                           : Tr("The following file exists:") + QLatin1Char('\n') + shown +
                                                 QLatin1Char('\n') + Tr("Do you want to overwrite it?");
    return Dialogs().MessageBox(text, Tr("Warning: File already exists"), MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

bool TFileCommands::SaveLabelSet(const AnsiString& name)
{
    TModelSet* set = FDocument.LabelSet();
    const AnsiString previousName = set->GetFileName();
    const bool wasModified = set->IsModified();
    QString reason;
    bool stopped = false;
    {
        // The wait cursor from the start; the window keeps painting while
        // the file is made and written, and a long save shows its box.
        TCursorGuard hourglass;
        TSaveProgress progress(FParts.Window, ShownNameOnly(name), SaveProgressAfterMs);
        try {
            set->SaveToFile(name, &progress.Commit());
            FDocument.SetModified(false);
            return true;
        } catch (const TWorkStopped&) {
            stopped = true;
        } catch (const EFileError& e) {
            // The message names the file already: the system's reason is
            // what it adds, unless the failure concerns another file.
            reason = e.Path == name ? SystemErrorText(e.SystemError) : FileErrorText(e);
        } catch (const std::exception&) {
            reason = TApplication::ExceptionText(std::current_exception());
        }
    }
    // The set was not written: it keeps its former name and modified state.
    set->SetFileName(previousName);
    if (set->IsModified() != wasModified)
        set->SetModified(wasModified);
    // The user stopped the save: nothing to report.
    if (stopped)
        return false;
    const QString text = Tr("Can not save file:") + QLatin1Char('\n') + FileNameToDisplay(name) +
                         (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason);
    Dialogs().MessageBox(text, Tr("File Error"), MB_OK | MB_ICONERROR);
    return false;
}

bool TFileCommands::OpenDesign()
{
    if (!GiveUpCurrentSet(TGiveUpRoad::Open))
        return false;
    const AnsiString own = FDocument.LabelSet()->GetFileName();
    if (!own.empty()) {
        OpenDialogFolder = FolderOf(own);
        OpenDialogFileName = ExtractFileName(own);
    }
    const QString name = Dialogs().GetOpenFileName(FParts.Window, Tr("Open Deru CD Coverwright File"),
                                                   FileNameForQt(OpenDialogFolder, OpenDialogFileName), DesignFilter());
    if (name.isEmpty())
        return false;
    QCoreApplication::processEvents();
    const AnsiString chosen = FileNameFromDisplay(name);
    const bool loaded = LoadDesignFile(chosen);
    OpenDialogFolder = FolderOf(chosen);
    if (!loaded)
        return false;
    FDocument.SetShownFileName(FDocument.LabelSet()->GetFileName());
    return true;
}

bool TFileCommands::LoadDesignFile(const AnsiString& name)
{
    QString reason;
    {
        TCursorGuard hourglass;
        try {
            auto set = FDocument.NewSet();
            set->SetPaper(PrinterPaper());
            reason = LoadFailureText(*set, name);
            if (reason.isEmpty()) {
                set->SetModified(false);
                FDocument.ReplaceSet(std::move(set));
                FDocument.SetShownFileName(ExtractFileName(name));
                ShowFirstUsedLabel();
            }
        } catch (const std::bad_alloc&) {
            reason = Tr("Out of memory") + QLatin1Char('.');
        } catch (const std::exception&) {
            reason = TApplication::ExceptionText(std::current_exception());
        }
    }
    if (reason.isEmpty())
        return true;
    const QString text =
        Tr("Can not read file:\n") + ShownNameOnly(name) + QLatin1Char('\n') +
        (FParts.Profile.LoadErrorInParentheses ? QLatin1Char('(') + reason + QLatin1Char(')') : reason);
    Dialogs().MessageBox(text, Tr("File Error"), MB_OKCANCEL | MB_ICONERROR);
    return false;
}

QString TFileCommands::LoadFailureText(TModelSet& set, const AnsiString& name)
{
    try {
        switch (set.LoadFromFile(name)) {
        case loComplete:
            return QString();
        case loIncompatible:
        case loForeign:
            return Tr("The file is not a design of this program.");
        case loDamaged:
            return Tr("The design is damaged or cut short.");
        }
    } catch (const EFileError& e) {
        // A pipe or device has no system reason: it is no design file.
        if (e.SystemError != 0)
            return SystemErrorText(e.SystemError);
    } catch (const std::bad_alloc&) {
        return Tr("Out of memory") + QLatin1Char('.');
    } catch (const std::exception&) {
        // Too short for its version section, or no version section at all.
    }
    return Tr("The file is not a design of this program.");
}

void TFileCommands::ShowFirstUsedLabel()
{
    int index = 0;
    for (int i : FParts.Profile.FirstUsedOrder) {
        if (!FDocument.LabelSet()->GetFace(i)->IsEmpty()) {
            index = i;
            break;
        }
    }
    TDesignerPage& d = FParts.Designer;
    FParts.Editor.SetCurrentLabel(index);
    d.PropertiesPageControl->SetActivePage(d.BackgroundTabSheet);
    d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
    FParts.Pages.Show(QStringLiteral("MainPage"));
}
