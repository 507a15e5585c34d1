/*
 * Builds the single-edition main window for tests and takes it down again in a set order. The data
 * module gets in-memory settings and the form gets a temporary folder as its program and help
 * folder, scripted dialogs and a fake printer. The help launcher is swapped for one that records
 * URLs into HelpOpened, and the destructor puts the former launcher back.
 */
#include "support/SingleMainFormFixture.h"
#include "app/HelpPages.h"
#include "app/ProgramFolder.h"

TSingleMainFormFixture::TSingleMainFormFixture(QStringList arguments, std::shared_ptr<TMemorySettingsStore> settings,
                                               bool watchFolders)
    : Settings(settings ? std::move(settings) : std::make_shared<TMemorySettingsStore>()),
      Printer(std::make_shared<TFakePrinterPort>())
{
    // The data module is made before the form and released last in the destructor.
    FDMod = std::make_unique<single::TDMod>(nullptr, Settings);
    FScope = std::make_unique<TScopedDialogService>(Dialogs);
    TMainFormServices services;
    services.ProgramFolder = PathToAnsi(FFolder.path());
    services.Arguments = arguments;
    services.HelpFolder = PathToAnsi(FFolder.path());
    // The launcher in place before is kept so the destructor can restore it.
    FFormerHelpLauncher = SetHelpLauncher([this](const QUrl& url) {
        HelpOpened << url;
        return true;
    });
    services.WatchFolders = watchFolders;
    FForm = std::make_unique<TSingleMainForm>(services, Printer);
    FForm->resize(800, 600);
}

TSingleMainFormFixture::~TSingleMainFormFixture()
{
    // The form goes first, so it does not outlive the help launcher, the dialog scope or the data
    // module it was built with.
    FForm.reset();
    SetHelpLauncher(FFormerHelpLauncher);
    FScope.reset();
    FDMod.reset();
}
