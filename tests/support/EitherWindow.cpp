/*
 * Clears the class registry and then makes only the chosen program's fixture; the other pointer
 * stays null, which is how the window's accessors pick one.
 */
#include "support/EitherWindow.h"
#include "platform/streams/ClassRegistry.h"

TEitherWindow::TEitherWindow(TProgram program)
{
    UnregisterAllClasses();
    if (program == TProgram::Main)
        Main = std::make_unique<TMainFormFixture>();
    else
        Single = std::make_unique<TSingleMainFormFixture>();
}
