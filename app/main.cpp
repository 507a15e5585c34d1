// Entry point of the label designer: its data module in the language the
// environment chooses (the forms translate their texts and read their
// settings through it), then the main window.
#include "app/MainForm.h"
#include "app/RunProgram.h"
#include "app/UiLanguage.h"
#include "app/WindowProfile.h"
#include "model/DataModule.h"
#include <QApplication>

int main(int argc, char** argv)
{
    return RunProgram({
                          .Name = QStringLiteral("DU Vadadivirav Ivaz"),
                          .Title = MainWindowProfile().Title,
                          .DataModule = [](QApplication& app) -> std::unique_ptr<TComponent> {
                              // The language for the dictionary and for Qt's own dialog texts.
                              return std::make_unique<TDMod>(nullptr, nullptr, TUiLanguage::Apply(app));
                          },
                          .Window = [] { return std::make_unique<TMainForm>(); },
                      },
                      argc, argv);
}
