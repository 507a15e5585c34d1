#pragma once
// A main window for tests: a data module with settings in memory and the
// English dictionary column, a temporary program folder, scripted dialogs
// and no folder-watcher threads, the window built but not shown.
#include "app/MainForm.h"
#include "model/DataModule.h"
#include "platform/application/DialogService.h"
#include "platform/files/MemorySettingsStore.h"
#include "support/RealMessageBox.h"
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <initializer_list>
#include <memory>

class TMainFormFixture {
public:
    // arguments: the command line after the program's name.
    // settings: a store to share between windows (a new one when null).
    // language: the dictionary column the window's texts come from.
    explicit TMainFormFixture(QStringList arguments = {}, bool distribution = true,
                              std::shared_ptr<TMemorySettingsStore> settings = nullptr, int language = LANG_ENGLISH);
    ~TMainFormFixture();

    TMainForm& Form() { return *FForm; }
    TDocument& Doc() { return FForm->Document(); }
    // The program folder, ending in "/".
    QString Folder() const { return FFolder.path() + QLatin1Char('/'); }

    std::shared_ptr<TMemorySettingsStore> Settings;
    TScriptedDialogService Dialogs;
    // The help pages the window opened (their launcher is replaced).
    QList<QUrl> HelpOpened;

    // Gives the shown face a one-line text through the document, as an
    // edit does, so that the set counts as changed.
    void EditCurrentFace();

    // A scripted answer that clicks the named button of the dialog shown.
    static std::function<int(QDialog&)> Click(const QString& buttonName);

private:
    QTemporaryDir FFolder;
    std::unique_ptr<TDMod> FDMod;
    std::unique_ptr<TScopedDialogService> FScope;
    std::unique_ptr<TMainForm> FForm;
    std::function<bool(const QUrl&)> FFormerHelpLauncher;
};

// Loads the file in the window (either program's) through Qt's own box; the
// record also says whether the window's set stayed the one it had.
TRealBox LoadWithRealBox(TMainForm& form, const QString& path);

// A design a window refuses to open, and the reason its file error box
// gives.
struct TRefusedDesign {
    const char* File;
    const char* Reason;
};

// Opens each design of folder (the folder the design browser's fifth tab
// shows) from the Open dialog and from its tile, and checks that each time
// Qt's own file error box reads boxText(design) and the window keeps its set.
void ExpectRefusedFromOpenAndTile(TMainForm& form, TScriptedDialogService& dialogs, const QString& folder,
                                  std::initializer_list<TRefusedDesign> designs,
                                  const std::function<QString(const TRefusedDesign&)>& boxText);
