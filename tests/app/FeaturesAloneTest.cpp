// Each feature of the main window built with a document and the widgets it
// drives (plus the named parts it needs), without a main window around it,
// and doing one real thing.
#include "app/ClipboardCommands.h"
#include "app/CopyDesign.h"
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/Document.h"
#include "app/FileCommands.h"
#include "app/LabelEditor.h"
#include "app/NewDesignForm.h"
#include "app/PictureBrowser.h"
#include "app/PictureImport.h"
#include "app/PictureTools.h"
#include "app/PrintPage.h"
#include "app/ProgramFolder.h"
#include "app/ReplaceAddForm.h"
#include "app/SaveChangesForm.h"
#include "app/SaveDirectoryForm.h"
#include "app/TextTools.h"
#include "app/WindowProfile.h"
#include "app/Wizard.h"
#include "components/DesignsThumbNailLoader.h"
#include "components/FileViewControl.h"
#include "components/LabelView.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "support/DocumentObjects.h"
#include "support/FeatureParts.h"
#include "support/FakePrinterPort.h"
#include "support/SheetFaces.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Adds a 10 x 10 blue picture as a clipart on the given face, then lets PlaceDefault position it
// on that face. The tests never delete it, and they use the returned pointer to read back its
// place and its selection.
TClipartObject* AddClipart(TModel* face)
{
    auto* clipart = new TClipartObject();
    clipart->SetBitmap(FilledBitmap(10, 10, qRgb(0, 0, 255)).get());
    face->AddClipart(clipart);
    clipart->PlaceDefault(face);
    return clipart;
}

}  // namespace

// The clipart is dragged by its centre. The centre is taken in the clipart's own coordinates and
// turned into view pixels with the editor's scale and origin, so a 40-pixel move must shift the
// left edge by 40 / Scale. For example, at a scale of 4 the left edge moves by 10.
TEST(FeaturesAlone, LabelEditorDragsAClipartAndShowsItInTheReadout)
{
    TFeatureParts p;
    TLabelEditor& editor = p.Editor();
    TClipartObject* clipart = AddClipart(p.Face());
    const double left = clipart->GetLeft();
    const TLabelEditor::TViewGeometry g = editor.ViewGeometry();
    const TMmPoint centre((clipart->GetLeft() + clipart->GetRight()) / 2,
                          (clipart->GetTop() + clipart->GetBottom()) / 2);
    // Truncating to int may put the press up to a pixel off the exact centre. The expected move
    // depends only on the 40-pixel difference between the press and the release.
    const int x = int(centre.X * g.Scale + g.Origin.X), y = int(centre.Y * g.Scale + g.Origin.Y);
    editor.LabelViewMouseDown(x, y);
    editor.LabelViewMouseMove(x + 40, y);
    editor.LabelViewMouseUp(x + 40, y);
    EXPECT_NEAR(clipart->GetLeft(), left + 40 / g.Scale, 1e-6);
    // The readout's Left field must hold the editor's own formatting of the new left edge, so this
    // check holds however PositionText rounds.
    EXPECT_EQ(p.Readout.Left->text(), TLabelEditor::PositionText(clipart->GetLeft()));
    EXPECT_TRUE(clipart->IsSelected());
}

// Copy goes through the editor's Ctrl+C key handling, while paste is called on the commands object
// directly. The clipboard carries the text's lines, each ended by CR LF, and pasting adds a second
// text at index 1 with the same first line.
TEST(FeaturesAlone, ClipboardCommandsCopyAndPasteAText)
{
    TFeatureParts p;
    TPictureImport import(p.Document, &p.Window);
    TClipboardCommands commands(p.Document, p.Editor(), import);
    auto* text = new TTextObject();
    text->Lines().Add("Hello");
    p.Face()->AddText(text);
    p.Document.Select(text);
    unsigned short key = 'C';
    p.Editor().FormKeyDown(key, ssCtrl);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hello\r\n"));
    commands.PasteFromClipboard();
    ASSERT_EQ(p.Face()->GetTextCount(), 2);
    EXPECT_EQ(p.Face()->GetText(1)->Lines().Strings(0), "Hello");
}

// Bold on a selected text sets fsBold in its font style, checks the designer's Bold button to
// match, and marks the document modified.
TEST(FeaturesAlone, TextToolsMakeTheSelectedTextBold)
{
    TFeatureParts p;
    TTextTools tools(p.Document, *p.Designer, p.Editor(), &p.Window);
    auto* text = new TTextObject();
    text->Lines().Add("Bold");
    p.Face()->AddText(text);
    p.Document.Select(text);
    tools.TextBoldButtonClick();
    EXPECT_TRUE(text->GetFontStyle().Contains(fsBold));
    EXPECT_TRUE(p.Designer->TextBoldButton->isChecked());
    EXPECT_TRUE(p.Document.IsModified());
}

// p.Picture writes a red picture into the test folder, and p.Ansi turns its path into the form
// LoadBackgroundImage takes. The loaded background's first pixel must be that red.
TEST(FeaturesAlone, PictureToolsLoadABackground)
{
    TFeatureParts p;
    TPictureImport import(p.Document, &p.Window);
    TPictureTools tools(p.Document, *p.Designer, import, &p.Window);
    ASSERT_TRUE(tools.LoadBackgroundImage(p.Ansi(p.Picture(QStringLiteral("red.png"), qRgb(255, 0, 0)))));
    EXPECT_FALSE(p.Face()->GetBackground()->IsEmpty());
    EXPECT_EQ(p.Face()->GetBackground()->GetBitmap()->Image().pixel(0, 0), qRgb(255, 0, 0));
}

// Two pictures in the folder must give two listed files. The tools are handed the browser through
// BrowseWith before the folder is set, and loading the first tile puts exactly one clipart on the
// current face.
TEST(FeaturesAlone, PictureBrowserListsItsFolderAndItsTileLoadsAClipart)
{
    TFeatureParts p;
    TPictureImport import(p.Document, &p.Window);
    TPictureTools tools(p.Document, *p.Designer, import, &p.Window);
    p.Picture(QStringLiteral("a.png"), qRgb(0, 255, 0));
    p.Picture(QStringLiteral("b.png"), qRgb(0, 0, 255));
    const TImageBrowserParts parts{p.Document, p.Editor(), import, p.Designer->Cliparts.Panel, false};
    TPictureBrowser browser(parts, p.Designer->Cliparts, TPictureKind::Cliparts);
    tools.BrowseWith(browser, browser);
    browser.SetFolder(p.Ansi(p.Folder.path()));
    ASSERT_EQ(browser.Files().size(), 2u);
    std::vector<TFileViewControl*> tiles = browser.Tiles();
    ASSERT_FALSE(tiles.empty());
    browser.LoadThumbNailFile(tiles.front());
    EXPECT_EQ(p.Face()->GetClipartCount(), 1);
}

// The commands with their questions, the main program's profile and no
// printer.
struct Files {
    // Members are built in declaration order, so the three forms already exist when Commands takes
    // them by reference in its parts. The null entry sits where a printer would go, and the folder
    // path gets a trailing slash.
    explicit Files(TFeatureParts& p)
        : SaveChanges(new TSaveChangesForm(&p.Window)), SaveDirectory(new TSaveDirectoryForm(&p.Window)),
          NewDesign(new TNewDesignForm(&p.Window)),
          Commands(p.Document, TFileCommands::TParts{*p.Designer, p.Editor(), p.Pages(), MainWindowProfile(),
                                                     *SaveChanges, *SaveDirectory, *NewDesign, nullptr,
                                                     PathToAnsi(p.Folder.path() + QLatin1Char('/')), &p.Window})
    {}
    TSaveChangesForm* SaveChanges;
    TSaveDirectoryForm* SaveDirectory;
    TNewDesignForm* NewDesign;
    TFileCommands Commands;
};

// Saves a fresh set from the document under the given name in the test folder, with face 3 filled
// in one colour, and returns the full path.
QString WriteDesign(TFeatureParts& p, const QString& name)
{
    std::unique_ptr<TModelSet> set = p.Document.NewSet();
    FillFace(*set->GetFace(3), qRgb(9, 9, 9));
    const QString path = p.Folder.path() + QLatin1Char('/') + name;
    set->SaveToFile(p.Ansi(path));
    return path;
}

// Loading by name shows the bare file name rather than the full path, and keeps face 3's content.
TEST(FeaturesAlone, FileCommandsLoadADesignAndNameIt)
{
    TFeatureParts p;
    Files files(p);
    const QString path = WriteDesign(p, QStringLiteral("Mine.tvd"));
    ASSERT_TRUE(files.Commands.LoadDesignFile(p.Ansi(path)));
    EXPECT_EQ(p.Document.ShownFileName(), "Mine.tvd");
    EXPECT_FALSE(p.Document.LabelSet()->GetFace(3)->IsEmpty());
    // The first used face (CD 2) is shown.
    EXPECT_EQ(p.Document.CurrentLabel(), 3);
}

// SetFolder followed by RefreshTab builds the tab's tiles. The one design file gives one tile, and
// clicking it opens that design just as loading it by name would.
TEST(FeaturesAlone, DesignBrowserShowsItsFolderAndOpensATile)
{
    TFeatureParts p;
    Files files(p);
    WriteDesign(p, QStringLiteral("Tile.tvd"));
    TDesignsThumbNailLoader loader;
    const TDesignBrowser::TParts parts{p.Document, files.Commands, *p.Designer, loader, &p.Window, false, false};
    TDesignBrowser browser(parts, p.Designer->DesignTabs[0], 0);
    browser.SetFolder(p.Ansi(p.Folder.path()));
    browser.RefreshTab();
    ASSERT_EQ(browser.Tiles().size(), 1u);
    browser.DesignsThumbNailClick(browser.Tiles().front());
    EXPECT_EQ(p.Document.ShownFileName(), "Tile.tvd");
    EXPECT_FALSE(p.Document.LabelSet()->GetFace(3)->IsEmpty());
}

// Face 0 is copied onto the current face 7. Because face 7 was empty, the Replace/Add question
// never appears, so no dialog is recorded.
TEST(FeaturesAlone, CopyDesignCopiesAFaceOntoAnEmptyOne)
{
    TFeatureParts p;
    auto* question = new TReplaceAddForm(&p.Window);
    TCopyDesign copy(p.Document, p.Editor(), p.Designer->LabelView, *question);
    FillFace(*p.Document.LabelSet()->GetFace(0), qRgb(200, 0, 0));
    p.Editor().SetCurrentLabel(7);
    copy.CopyDesignFromCD1MenuClick();
    EXPECT_FALSE(p.Document.LabelSet()->GetFace(7)->IsEmpty());
    EXPECT_TRUE(p.Dialogs.shown.isEmpty());
}

// Choosing the tray card and adding a title makes FinishWizard place the design on face 7 and show
// that face. The wizard's slots and model are released by hand at the end.
TEST(FeaturesAlone, WizardFinishesOntoTheChosenFace)
{
    TFeatureParts p;
    TWizard wizard(p.Document, *p.Designer, p.Editor(), p.Pages(), MainWindowProfile(), p.Notebook->widget(2));
    wizard.StartWizard();
    ASSERT_NE(p.Document.WizardModel(), nullptr);
    wizard.WizardSelectLabelTrayCardButtonClick();
    wizard.WizardTextAddTitleButtonClick();
    ASSERT_TRUE(wizard.FinishWizard());
    EXPECT_EQ(p.Document.CurrentLabel(), 7);
    EXPECT_GT(p.Document.LabelSet()->GetFace(7)->GetTextCount(), 0);
    wizard.ReleaseSlots();
    p.Document.FreeWizardModel();
}

// The preview is painted at 300 x 400 after PreparePrintPage. The scan stops at the first pixel
// exactly equal to face 0's red. The help button must trigger the given action exactly once.
TEST(FeaturesAlone, PrintPagePreviewsTheFilledFaces)
{
    TFeatureParts p;
    auto* help = new QAction(&p.Window);
    int helps = 0;
    QObject::connect(help, &QAction::triggered, [&helps] { ++helps; });
    TPrintPage page(p.Document, TPrintPage::TParts{p.Pages(), help, [] { return QStringLiteral("Job"); }, &p.Window},
                    p.Notebook->widget(1));
    TFakePrinterPort port;
    page.UsePrinter(port);
    FillFace(*p.Document.LabelSet()->GetFace(0), qRgb(255, 0, 0));
    page.PreparePrintPage();
    page.PrintLabelView->resize(300, 400);
    page.PrintLabelViewPaint();
    const QImage preview = page.PaintBitmap().Image();
    ASSERT_FALSE(preview.isNull());
    bool red = false;
    for (int y = 0; y < preview.height() && !red; ++y)
        for (int x = 0; x < preview.width() && !red; ++x)
            red = preview.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);
    page.PrintHelpButton->click();
    EXPECT_EQ(helps, 1);
}
