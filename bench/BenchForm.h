#pragma once
// The main window the benchmarks drive: its program folder is the bench's
// own temporary folder, no command line and no folder watchers.
#include "app/MainForm.h"
#include "app/ProgramFolder.h"
#include <QString>
#include <QStringList>
#include <memory>

inline std::unique_ptr<TMainForm> MakeBenchForm(const QString& programFolder)
{
    TMainFormServices services;
    services.ProgramFolder = PathToAnsi(programFolder);
    services.Arguments = QStringList();
    services.WatchFolders = false;
    return std::make_unique<TMainForm>(services);
}
