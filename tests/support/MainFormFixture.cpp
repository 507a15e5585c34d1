/*
 * Builds a main window for tests and provides helpers that drive design loads through Qt's own
 * message box. The constructor makes the data module, the scoped dialog service, the help launcher
 * and then the form, and the destructor tears these down in reverse. Both loading helpers compare
 * the window's label set pointer before and after the load to tell whether it was replaced.
 */
#include "support/MainFormFixture.h"
#include <QAbstractButton>
#include <QDialog>
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/HelpPages.h"
#include "app/ProgramFolder.h"
#include "model/Model.h"
#include "model/TextObject.h"
#include "components/FileViewControl.h"
#include <gtest/gtest.h>
#include <string>

TMainFormFixture::TMainFormFixture(QStringList arguments, bool distribution,
                                   std::shared_ptr<TMemorySettingsStore> settings, int language)
    : Settings(settings ? std::move(settings) : std::make_shared<TMemorySettingsStore>())
{
    // The data module gets the shared settings store and is made before the form, so it outlives
    // the form when the destructor runs.
    FDMod = std::make_unique<TDMod>(nullptr, Settings, language);
    FDMod->FDistribution = distribution;
    FScope = std::make_unique<TScopedDialogService>(Dialogs);
    TMainFormServices services;
    services.ProgramFolder = PathToAnsi(FFolder.path());
    services.Arguments = arguments;
    services.HelpFolder = PathToAnsi(FFolder.path());
    // The former launcher is kept so the destructor can restore it. The replacement records each
    // URL and reports success, so no page really opens.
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
    // The form goes first, while the launcher, the dialog scope and the data module it was built
    // with still exist.
    FForm.reset();
    SetHelpLauncher(FFormerHelpLauncher);
    FScope.reset();
    FDMod.reset();
}

std::function<int(QDialog&)> TMainFormFixture::Click(const QString& buttonName)
{
    // When no button has that object name, nothing is clicked and the dialog's result is returned
    // as it stands.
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
    // Going through the document's Edited() is what makes the set count as changed, not just the
    // new text.
    Doc().Edited();
}

TRealBox LoadWithRealBox(TMainForm& form, const QString& path)
{
    TModelSet* before = form.LabelSet();
    bool loaded = true;
    TRealBox box = RunWithRealMessageBox([&] { loaded = form.LoadDesignFile(path.toStdString()); });
    // The marker is added when the load reports success or when the set pointer changed; either
    // counts as replaced.
    if (loaded || form.LabelSet() != before)
        box.Text += QStringLiteral(" [the set was replaced]");
    return box;
}

void ExpectRefusedFromOpenAndTile(TMainForm& form, TScriptedDialogService& dialogs, const QString& folder,
                                  std::initializer_list<TRefusedDesign> designs,
                                  const std::function<QString(const TRefusedDesign&)>& boxText)
{
    // Tab index 4 is the fifth tab. Its panel is sized before RefreshTab, and the tiles searched
    // below come from this browser.
    TDesignBrowser& browser = form.DesignBrowser(4);
    form.Designer().DesignTabs[4].Panel->resize(769, 10);
    browser.RefreshTab();
    for (const TRefusedDesign& design : designs) {
        const QString path = folder + QLatin1String(design.File);
        // Each design is tried twice: first through the Open dialog, then by clicking its tile.
        for (bool fromTile : {false, true}) {
            SCOPED_TRACE(std::string(design.File) + (fromTile ? " from its tile" : " from the Open dialog"));
            TFileViewControl* tile = nullptr;
            // If several tiles match, the last one wins. If none does, ASSERT_NE returns from the
            // whole function, skipping the remaining designs.
            for (TFileViewControl* t : browser.Tiles())
                if (t->FileName() == PathToAnsi(path))
                    tile = t;
            ASSERT_NE(tile, nullptr);
            TModelSet* before = form.Document().LabelSet();
            const TRealBox box = RunWithRealMessageBox([&] {
                if (fromTile) {
                    form.DesignsThumbNailClick(tile);
                } else {
                    // The path is queued before OpenDesign so that the scripted Open dialog
                    // answers with it.
                    dialogs.pathAnswers << path;
                    EXPECT_FALSE(form.OpenDesign());
                }
            });
            ExpectFileErrorBox(box, boxText(design));
            // Pointer equality: the window must still hold the very same set object.
            EXPECT_EQ(form.Document().LabelSet(), before);
        }
    }
}
