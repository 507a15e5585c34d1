#include "support/MainFormFixture.h"
#include <QAbstractButton>
#include <QDialog>
#include "app/HelpPages.h"
#include "app/ProgramFolder.h"
#include "model/Model.h"
#include "model/TextObject.h"

TMainFormFixture::TMainFormFixture(QStringList arguments, bool distribution,
                                   std::shared_ptr<TMemorySettingsStore> settings, int language)
    : Settings(settings ? std::move(settings) : std::make_shared<TMemorySettingsStore>())
{
    FDMod = std::make_unique<TDMod>(nullptr, Settings, language);
    FDMod->FDistribution = distribution;
    FScope = std::make_unique<TScopedDialogService>(Dialogs);
    TMainFormServices services;
    services.ProgramFolder = PathToAnsi(FFolder.path());
    services.Arguments = arguments;
    services.HelpFolder = PathToAnsi(FFolder.path());
    FFormerHelpLauncher = SetHelpLauncher([this](const QUrl& url) {
        HelpOpened << url;
        return true;
    });
    services.WatchFolders = false;
    FForm = std::make_unique<TMainForm>(services);
    FForm->resize(800, 600);
}

TMainFormFixture::~TMainFormFixture()
{
    FForm.reset();
    SetHelpLauncher(FFormerHelpLauncher);
    FScope.reset();
    FDMod.reset();
}

std::function<int(QDialog&)> TMainFormFixture::Click(const QString& buttonName)
{
    return [buttonName](QDialog& dialog) {
        if (auto* button = dialog.findChild<QAbstractButton*>(buttonName))
            button->click();
        return dialog.result();
    };
}

void TMainFormFixture::EditCurrentFace()
{
    auto* text = new TTextObject(nullptr);
    text->Lines().Add("Edited");
    Doc().CurrentModel()->AddText(text);
    Doc().Edited();
}

TRealBox LoadWithRealBox(TMainForm& form, const QString& path)
{
    TModelSet* before = form.LabelSet();
    bool loaded = true;
    TRealBox box = RunWithRealMessageBox([&] { loaded = form.LoadDesignFile(path.toStdString()); });
    if (loaded || form.LabelSet() != before)
        box.Text += QStringLiteral(" [the set was replaced]");
    return box;
}
