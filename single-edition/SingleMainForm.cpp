/*
 * Builds the single edition's main window on the shared frame. It hides one note in the replace
 * question, adds a Text-tab toolbar with two buttons, and puts the step print page on the frame's
 * print page widget. The print page loads its calibration when the form is shown and saves it when
 * the form is destroyed. PreparePrintPage passes the current label index on to the print page.
 */
#include "single-edition/SingleMainForm.h"
#include "app/ButtonBar.h"
#include "app/DesignerPage.h"
#include "app/ReplaceAddForm.h"
#include "app/StartUpForm.h"
#include "components/ExtPageControl.h"
#include "components/PlusSpinEdit.h"
#include "model/RegistryObject.h"
#include "platform/drawing/QtPrinterPort.h"
#include "single-edition/SinglePrintPage.h"
#include "single-edition/SimpleImageBrowser.h"
#include "single-edition/SingleWindowProfile.h"
#include <QLabel>
#include <QLayout>

TSingleMainForm::TSingleMainForm(TMainFormServices services, std::shared_ptr<TPrinterPort> port, QWidget* parent)
    : TMainForm(std::move(services), parent, SingleWindowProfile()),
      FPort(port ? std::move(port) : std::make_shared<TQtPrinterPort>())
{
    StartUpForm->setWindowTitle(QStringLiteral("New Design"));
    // Copying a design here adds or replaces everything, the background too,
    // so the replace question has no note about backgrounds.
    for (QLabel* label : ReplaceAddForm->findChildren<QLabel*>())
        if (label->text() == QLatin1String("(backgrounds are always replaced)"))
            label->hide();
    // Above the Text tab's last row (Shrink, Grow, Center): a button that
    // empties the selected text and one that deletes every text of the
    // face.
    TDesignerPage& d = Designer();
    auto* clear = new TButtonBar(d.TextTabSheet, QStringLiteral("TextClearToolbar"));
    TextClearTextButton = clear->AddButton(QStringLiteral("TextClearTextButton"), QStringLiteral("Clear Text"),
                                           QStringLiteral("Clear the lines of the selected text object"));
    TextClearAllTextsButton =
        clear->AddButton(QStringLiteral("TextClearAllTextsButton"), QStringLiteral("Delete All Texts"),
                         QStringLiteral("Delete every text object of the label"));
    connect(TextClearTextButton, &QToolButton::clicked, this, [this] { TextClearTextButtonClick(); });
    connect(TextClearAllTextsButton, &QToolButton::clicked, this, [this] { TextClearAllTextsButtonClick(); });
    // Inserting at count() - 1 puts the toolbar just before the tab's last item. For example, with
    // five items it takes index 4, and the former last row becomes the sixth item.
    auto* column = static_cast<QBoxLayout*>(d.TextTabSheet->layout());
    column->insertWidget(column->count() - 1, clear);

    // Profile().Settings is handed over as a getter. The page calls it each time it loads or saves
    // the offsets and each time it checks whether a calibration was saved.
    FSinglePrintPage = new TSinglePrintPage(Document(), *FPort, PrintPageWidget(), Profile().Settings);
    FSinglePrintPage->OnBack = [this] { PrintBackButtonClick(); };
    FSinglePrintPage->OnHelp = [this] { HelpbuttonClick(); };
}

TSingleMainForm::~TSingleMainForm()
{
    // Saving here keeps whatever offsets the spin edits hold when the window goes, whether or not
    // anything was printed with them.
    FSinglePrintPage->SaveCalibration();
}

TSimpleImageBrowser& TSingleMainForm::SimpleBackgrounds()
{
    // The cast relies on the frame's background browser being a TSimpleImageBrowser in this
    // edition; SimpleCliparts relies on the same for the clipart browser.
    return static_cast<TSimpleImageBrowser&>(BackgroundBrowser());
}

TSimpleImageBrowser& TSingleMainForm::SimpleCliparts()
{
    return static_cast<TSimpleImageBrowser&>(ClipartBrowser());
}

void TSingleMainForm::FormShow()
{
    TMainForm::FormShow();
    // Runs after the base FormShow, so the spin edits are filled once the frame has done its own
    // showing.
    FSinglePrintPage->LoadCalibration();
}

void TSingleMainForm::PreparePrintPage()
{
    // Does nothing while no print page exists.
    if (FSinglePrintPage)
        FSinglePrintPage->PreparePrintPage(CurrentLabelIndex());
}
