/*
 * Assembles the parts that the main window's features use, without the window itself. The
 * constructor registers the document classes, builds a notebook of three named pages with the
 * designer on the first, and parents the readout labels to the plain window. The label editor is
 * made later, on first use.
 */
#include "support/FeatureParts.h"
#include "components/LabelView.h"
#include "model/DocumentClasses.h"
#include <QImage>
#include <QLabel>

TFeatureParts::TFeatureParts()
{
    RegisterDocumentClasses();
    Window.resize(800, 600);
    Notebook = new QStackedWidget(&Window);
    for (const char* name : {"MainPage", "PrintPage", "WizardPage"}) {
        auto* page = new QWidget(Notebook);
        page->setObjectName(QString::fromLatin1(name));
        Notebook->addWidget(page);
    }
    Notebook->resize(800, 600);
    // The designer goes on page 0, the one named MainPage.
    Designer = std::make_unique<TDesignerPage>(Notebook->widget(0));
    for (QLabel** label :
         {&Readout.MouseX, &Readout.MouseY, &Readout.Left, &Readout.Top, &Readout.Width, &Readout.Height})
        *label = new QLabel(&Window);
    Designer->LabelView->resize(400, 400);
}

TFeatureParts::~TFeatureParts()
{
    // The editor follows the document; it goes first.
    FEditor.reset();
}

TLabelEditor& TFeatureParts::Editor()
{
    // The editor is built from the document, the designer, the readout labels and the notebook
    // pages as they stand on the first call.
    if (!FEditor)
        FEditor = std::make_unique<TLabelEditor>(Document, *Designer, Readout, Pages());
    return *FEditor;
}

QString TFeatureParts::Picture(const QString& name, QRgb colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = Folder.path() + QLatin1Char('/') + name;
    image.save(path, "PNG");
    return path;
}
