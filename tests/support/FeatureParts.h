#pragma once
// What a feature of the main window is built with, without the window: a
// document, the designer page's widgets in a plain window, a notebook with
// the three pages, the status readout's labels, a data module with settings
// in memory, scripted dialogs and a temporary folder.
#include "app/DesignerPage.h"
#include "app/Document.h"
#include "app/LabelEditor.h"
#include "app/NotebookPages.h"
#include "model/DataModule.h"
#include "platform/application/DialogService.h"
#include "platform/files/MemorySettingsStore.h"
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

class TFeatureParts {
public:
    TFeatureParts();
    ~TFeatureParts();

    TModel* Face() { return Document.CurrentModel(); }
    TNotebookPages Pages() { return TNotebookPages(Notebook); }
    // The label editor on the designer page, made on first use.
    TLabelEditor& Editor();
    // A 16 x 16 picture file of one colour in the folder; its path.
    QString Picture(const QString& name, QRgb colour);
    static AnsiString Ansi(const QString& path) { return path.toStdString(); }

    std::shared_ptr<TMemorySettingsStore> Settings = std::make_shared<TMemorySettingsStore>();
    TDMod DataModule{nullptr, Settings, LANG_ENGLISH};
    TScriptedDialogService Dialogs;
    TScopedDialogService Scope{Dialogs};
    QTemporaryDir Folder;
    TDocument Document;
    QWidget Window;
    QStackedWidget* Notebook = nullptr;
    std::unique_ptr<TDesignerPage> Designer;
    TReadoutLabels Readout;

private:
    std::unique_ptr<TLabelEditor> FEditor;
};
