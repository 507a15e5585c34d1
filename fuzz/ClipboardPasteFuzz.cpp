// Pastes arbitrary bytes offered on the clipboard in the program's own
// format into a label face of a real main window (offscreen platform), the
// way Ctrl+V does. A paste of malformed data must add nothing and raise
// nothing; a crash, a sanitizer report, an escaping exception, a hang or a
// huge allocation is a finding.
#include "app/ClipboardCommands.h"
#include "app/MainForm.h"
#include "app/ProgramFolder.h"
#include "model/DataModule.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/application/DialogService.h"
#include "platform/files/MemorySettingsStore.h"
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
struct TPasteTarget {
    std::unique_ptr<QApplication> App;
    std::unique_ptr<QTemporaryDir> Folder;
    std::unique_ptr<TDMod> DataModule;
    TScriptedDialogService Dialogs;
    std::unique_ptr<TMainForm> Form;
};

TPasteTarget& Target()
{
    static TPasteTarget* target = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "ClipboardPasteFuzz";
        static char* argv[] = {name, nullptr};
        auto* t = new TPasteTarget;
        t->App = std::make_unique<QApplication>(argc, argv);
        t->Folder = std::make_unique<QTemporaryDir>();
        t->DataModule = std::make_unique<TDMod>(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_ENGLISH);
        SetDialogService(&t->Dialogs);
        TMainFormServices services;
        services.ProgramFolder = PathToAnsi(t->Folder->path());
        services.Arguments = QStringList();
        services.WatchFolders = false;
        t->Form = std::make_unique<TMainForm>(services);
        t->Form->SetNotebookPage(QStringLiteral("MainPage"));
        return t;
    }();
    return *target;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPasteTarget& t = Target();
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(TClipboardCommands::ComponentMimeType),
                  QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QGuiApplication::clipboard()->setMimeData(mime);
    t.Form->PasteButtonClick();
    if (!t.Dialogs.shown.isEmpty()) {
        std::fprintf(stderr, "a paste showed a message: %s\n", qPrintable(t.Dialogs.shown.first().text));
        std::abort();
    }
    // Start every input from an empty face.
    TModel* face = t.Form->CurrentModel();
    face->Clear();
    t.Form->LabelSet()->SetModified(false);
    return 0;
}
