#include "app/RunProgram.h"
#include "app/FormStyle.h"
#include "app/ProgramFolder.h"
#include "app/StarterPictures.h"
#include "platform/application/Application.h"
#include "platform/application/CloseWhenDestroyed.h"
#include "platform/streams/Component.h"
#include <QFont>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

void QuitWhenShown(QWidget& window)
{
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

int RunProgram(const TProgramProfile& profile, int argc, char** argv)
{
    TApplication app(argc, argv);
    TApplication::RawExceptionMessages = profile.RawExceptionMessages;
    app.setApplicationName(profile.Name);
    TApplication::Title = profile.Name;
    TFormStyle::Install(app, profile.DesignerHintPauses);
    // The forms are laid out for a small sans-serif face; the metric-compatible
    // faces the set-up installs stand in for the names the designs use.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    app.setFont(formFont);
    try {
        const std::unique_ptr<TComponent> dataModule = profile.DataModule(app);
        // A new installation's picture folders start with our own pictures.
        try {
            InstallStarterPictures(ProgramDataFolder());
        } catch (...) {
            TApplication::ShowException(std::current_exception());
        }
        const std::unique_ptr<QWidget> window = profile.Window();
        if (profile.Title)
            TApplication::Title = profile.Title();
        window->show();
        // A window destroyed from outside closes as soon as the program is
        // free to (a save runs to its end first), which ends the program.
        TCloseWhenDestroyed closeWhenDestroyed(*window);
        if (qEnvironmentVariableIsSet("TAVRUNE_QUIT_WHEN_SHOWN"))
            QuitWhenShown(*window);
        return app.exec();
    } catch (...) {
        // What escapes the start-up or the loop itself ends the program.
        TApplication::ShowException(std::current_exception());
    }
    return 1;
}
