// Entry point of the label designer.
#include "model/DataModule.h"
#include "platform/Application.h"
#include "platform/AnsiString.h"
#include "platform/Exception.h"
#include <QMainWindow>
#include <QMessageBox>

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
    } catch (const Exception& e) {
        QMessageBox::critical(nullptr, QString(), AnsiToQString(e.Message));
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QString(), QString::fromLocal8Bit(e.what()));
    }
    return 1;
}
