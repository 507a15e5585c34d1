#pragma once
// Either program's test window, for the tests that take the same steps in
// both programs.
#include "support/MainFormFixture.h"
#include "support/SingleMainFormFixture.h"
#include <QString>
#include <memory>

enum class TProgram { Main, Single };

class TEitherWindow {
public:
    // Each program registers its own document classes; the window starts
    // from none, as in a process of its own.
    explicit TEitherWindow(TProgram program);

    TMainForm& Form() { return Main ? Main->Form() : Single->Form(); }
    TDocument& Doc() { return Form().Document(); }
    QString Folder() const { return Main ? Main->Folder() : Single->Folder(); }
    TScriptedDialogService& Dialogs() { return Main ? Main->Dialogs : Single->Dialogs; }

    // The one that was made.
    std::unique_ptr<TMainFormFixture> Main;
    std::unique_ptr<TSingleMainFormFixture> Single;
};
