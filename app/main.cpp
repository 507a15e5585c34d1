// Entry point of the label designer: the data module first (the forms
// translate their texts and read their settings through it), then the main
// window with its dialogs, then the message loop.
#include "app/FormStyle.h"
#include "app/MainForm.h"
#include "app/ProgramFolder.h"
#include "app/StarterPictures.h"
#include "app/UiLanguage.h"
#include "model/DataModule.h"
#include "platform/Application.h"
#include <QFont>
#include <QTimer>
#include <QWindow>
#include <cstdio>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    // The application's title until the main window gives the edition's own.
    app.setApplicationName(QStringLiteral("DU Vadadivirav Ivaz"));
    TApplication::Title = QStringLiteral("DU Vadadivirav Ivaz");
    TFormStyle::Install(app, true);
    // The forms are laid out for a small sans-serif face; the metric-compatible
    // faces the set-up installs stand in for the names the designs use.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    app.setFont(formFont);
    try {
        // The language the environment chooses, for the dictionary and for
        // Qt's own dialog texts.
        TDMod dataModule(nullptr, nullptr, TUiLanguage::Apply(app));
        // A new installation's picture folders start with our own pictures.
        try {
            InstallStarterPictures(ProgramDataFolder());
        } catch (...) {
            TApplication::ShowException(std::current_exception());
        }
        TMainForm window;
        TApplication::Title = window.Title();
        window.show();
        // For start-up timing: say so once the window is mapped and has
        // painted itself, then quit.
        if (qEnvironmentVariableIsSet("TAVRUNE_QUIT_WHEN_SHOWN")) {
            auto* poll = new QTimer(&window);
            QObject::connect(poll, &QTimer::timeout, &window, [&window] {
                if (!window.windowHandle() || !window.windowHandle()->isExposed())
                    return;
                window.repaint();
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
            poll->start(1);
        }
        return app.exec();
    } catch (...) {
        // What escapes the start-up or the loop itself ends the program.
        TApplication::ShowException(std::current_exception());
    }
    return 1;
}
