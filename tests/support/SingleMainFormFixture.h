#pragma once
// A single-edition main window for tests: its data module with settings in
// memory, a temporary program folder, scripted dialogs, a fake printer and
// no folder-watcher threads (unless asked for), the window built but not
// shown.
#include "platform/application/DialogService.h"
#include "platform/files/MemorySettingsStore.h"
#include "single-edition/DataModule.h"
#include "single-edition/SingleMainForm.h"
#include "support/FakePrinterPort.h"
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>

class TSingleMainFormFixture {
public:
    explicit TSingleMainFormFixture(QStringList arguments = {},
                                    std::shared_ptr<TMemorySettingsStore> settings = nullptr,
                                    bool watchFolders = false);
    ~TSingleMainFormFixture();

    TSingleMainForm& Form() { return *FForm; }
    TDocument& Doc() { return FForm->Document(); }
    QString Folder() const { return FFolder.path() + QLatin1Char('/'); }

    std::shared_ptr<TMemorySettingsStore> Settings;
    std::shared_ptr<TFakePrinterPort> Printer;
    TScriptedDialogService Dialogs;
    QList<QUrl> HelpOpened;

private:
    QTemporaryDir FFolder;
    std::unique_ptr<single::TDMod> FDMod;
    std::unique_ptr<TScopedDialogService> FScope;
    std::unique_ptr<TSingleMainForm> FForm;
    std::function<bool(const QUrl&)> FFormerHelpLauncher;
};
