// Entry point of the single-edition label designer: its data module (every
// text goes through its fixed text table), then its main window. Error
// boxes show messages as raised and keep the application's name as their
// caption; hints keep the class library's pauses.
#include "app/RunProgram.h"
#include "single-edition/DataModule.h"
#include "single-edition/SingleMainForm.h"

int main(int argc, char** argv)
{
    return RunProgram({
                          .Name = QStringLiteral("CD Coverwright"),
                          .RawExceptionMessages = true,
                          .DesignerHintPauses = false,
                          .DataModule = [](QApplication&) -> std::unique_ptr<TComponent> {
                              return std::make_unique<single::TDMod>(nullptr);
                          },
                          .Window = [] { return std::make_unique<TSingleMainForm>(); },
                      },
                      argc, argv);
}
