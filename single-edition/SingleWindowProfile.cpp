#include "app/HelpPages.h"
#include "single-edition/SingleWindowProfile.h"
#include "model/ModelSet.h"
#include "single-edition/DataModule.h"
#include "single-edition/SingleEditionProfile.h"
#include "single-edition/SimpleImageBrowser.h"

const TWindowProfile& SingleWindowProfile()
{
    static const TWindowProfile profile = [] {
        TWindowProfile p;
        p.Edition = &SingleEditionProfile();
        // CD 1, CD 2, jewel front and tray card take the buttons of the same
        // names in the designer's row.
        p.FaceButtons = {MainWizardFaces.begin(), MainWizardFaces.end()};
        p.FirstUsedOrder = {0, 1, 2, 3};
        p.WizardFaces = {0, 1, 2, 3};
        p.SampleDesign = SingleSampleDesignResource;
        // A fixed title; Letter only.
        p.Title = [] { return QStringLiteral("DU Vadadivirav Ivaz"); };
        p.FileCaption = [](const QString& fileName) { return QStringLiteral("DU Vadadivirav Ivaz: ") + fileName; };
        p.Settings = []() -> TRegistryObject* { return single::DMod ? single::DMod->GetSettings() : nullptr; };
        p.HelpName = [] { return QString::fromLatin1(SingleEditionHelpName); };
        p.EditionPaper = [] { return TModelSet::PaperLetter; };
        p.Clipboard = false;
        // No colour pictures and no circular text.
        p.AbsentControls = {QStringLiteral("BackgroundColorButton"), QStringLiteral("ClipartColorButton"),
                            QStringLiteral("TextCircleTextButton"), QStringLiteral("TextCircleTextToolbar")};
        p.MainPrintPage = false;
        p.StartUpUntilAnswered = false;
        p.ImageBrowser = [](const TImageBrowserParts& parts, const TBrowserWidgets& widgets,
                            TPictureKind kind) -> std::unique_ptr<TImageBrowser> {
            return std::make_unique<TSimpleImageBrowser>(parts, widgets, kind);
        };
        p.DesignRowsSetHeight = true;
        p.UntitledName = QStringLiteral(".");
        p.OverwriteText = QStringLiteral("The file '%1' exists.\nDo you want to overwrite it?");
        p.LoadErrorInParentheses = true;
        // New saves through the dialog as it was last left, Open proposes
        // the set's own name or the extension alone; neither asks for a
        // folder. Replacing another file is still confirmed.
        p.NewSave = {.AskFolder = false, .Proposal = TSaveRoad::TProposal::AsLeft};
        p.OpenSave = {.AskFolder = false, .Proposal = TSaveRoad::TProposal::ExtensionOnly};
        return p;
    }();
    return profile;
}
