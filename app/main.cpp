// Entry point of the label designer.
#include "model/DataModule.h"
#include "platform/Application.h"
#include <QMainWindow>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    try {
        // The data module comes first: the forms translate their texts and
        // read their settings through it.
        TDMod dataModule(nullptr);
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Tavrune Lite"));
        window.resize(1024, 720);
        window.show();
        return app.exec();
    } catch (...) {
        // What escapes the start-up or the loop itself ends the program.
        TApplication::ShowException(std::current_exception());
    }
    return 1;
}
