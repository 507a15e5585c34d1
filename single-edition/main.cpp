// Entry point of the single-edition label designer: its data module first
// (every text goes through its fixed text table), the starter pictures of a
// new installation, then the main window with its dialogs, then the message
// loop.
#include "app/FormStyle.h"
#include "app/ProgramFolder.h"
#include "app/StarterPictures.h"
#include "platform/Application.h"
#include "single-edition/DataModule.h"
#include "single-edition/SingleMainForm.h"
#include <QFont>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TApplication::RawExceptionMessages = true;
    app.setApplicationName(QStringLiteral("CD Coverwright"));
    TApplication::Title = QStringLiteral("CD Coverwright");
    // The class library's own hint pauses hold here.
    TFormStyle::Install(app, false);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    app.setFont(formFont);
    try {
        single::TDMod dataModule(nullptr);
        // A new installation's picture folders start with our own pictures.
        try {
            InstallStarterPictures(ProgramDataFolder());
        } catch (...) {
            TApplication::ShowException(std::current_exception());
        }
        TSingleMainForm window;
        window.show();
        return app.exec();
    } catch (...) {
        TApplication::ShowException(std::current_exception());
    }
    return 0;
}
