/*
 * Carries out the Background and Clipart tabs' buttons on the document's current face. Imports go
 * through the shared picture import. Colour fills build a 100 x 100 picture of one colour. The
 * size, place, transparency and delete steps act on the background or on the selected clipart and
 * then report the change to the document. The constructor wires each button's click to its
 * handler. The browse buttons do nothing until BrowseWith has given them browsers. What the
 * dialogs remember between uses lives in public fields.
 */
#include "app/PictureTools.h"
#include "app/ButtonBar.h"
#include "app/DesignerPage.h"
#include "app/Document.h"
#include "app/ImageBrowser.h"
#include "app/PictureImport.h"
#include "app/PictureFileTypes.h"
#include "components/BrowseFolder.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/pictures/Bitmap.h"
#include "platform/application/DialogService.h"
#include "platform/files/FileNames.h"
#include "platform/files/FolderNames.h"
#include "platform/text/Translator.h"
#include <QCoreApplication>
#include <QToolButton>

namespace {

// A picture of 100 x 100 pixels of one colour.
void FillPicture(TBitmap& picture, const QColor& color)
{
    // The fill is made in 32 bits per pixel, the format a face picture is kept in.
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(100, 100);
    TCanvas* canvas = picture.Canvas();
    canvas->Brush.Color = QColorToColor(color);
    canvas->Brush.Style = bsSolid;
    // The rectangle covers the whole picture, so every one of its 100 x 100 pixels takes the
    // colour.
    canvas->FillRect(TRect{0, 0, 100, 100});
}

}  // namespace

TPictureTools::TPictureTools(TDocument& document, TDesignerPage& designer, TPictureImport& import, QWidget* window)
    : BrowseFolder(std::make_unique<TBrowseFolder>()), FDocument(document), FDesigner(designer), FImport(import),
      FWindow(window)
{
    BrowseFolder->Title = Translate("Select a folder to browse...");
    TDesignerPage& d = FDesigner;
    // Each pair names a designer button and the member handler its click runs, so all fifteen
    // connections are made by the one loop below.
    const std::pair<QToolButton*, void (TPictureTools::*)()> commands[] = {
        {d.BackgroundDeleteButton, &TPictureTools::BackgroundDeleteButtonClick},
        {d.BackgroundColorButton, &TPictureTools::BackgroundColorButtonClick},
        {d.BackgroundImportImageButton, &TPictureTools::BackgroundImportImageButtonClick},
        {d.BackgroundBrowseToolbarButton, &TPictureTools::BackgroundBrowseToolbarButtonClick},
        {d.BackgroundShrinkButton, &TPictureTools::BackgroundShrinkButtonClick},
        {d.BackgroundGrowButton, &TPictureTools::BackgroundGrowButtonClick},
        {d.BackgroundFitButton, &TPictureTools::BackgroundFitButtonClick},
        {d.ClipartDeleteButton, &TPictureTools::ClipartDeleteButtonClick},
        {d.ClipartColorButton, &TPictureTools::ClipartColorButtonClick},
        {d.ClipartImportButton, &TPictureTools::ClipartImportButtonClick},
        {d.ClipartBrowseButton, &TPictureTools::ClipartBrowseButtonClick},
        {d.CliipartShrinkButton, &TPictureTools::ClipartShrinkButtonClick},
        {d.CliipartGrowButton, &TPictureTools::ClipartGrowButtonClick},
        {d.CliipartNormalButton, &TPictureTools::ClipartNormalButtonClick},
        {d.ClipartTransparentButton, &TPictureTools::ClipartTransparentButtonClick},
    };
    for (const auto& [button, handler] : commands) {
        // The handler is copied into a plain local so that each button's lambda captures its own
        // member pointer.
        auto h = handler;
        // The window is the connection's context: the connection ends when the window is
        // destroyed, and until then each click calls the handler through this.
        QObject::connect(button, &QToolButton::clicked, window, [this, h] { (this->*h)(); });
    }
}

TPictureTools::~TPictureTools() = default;

void TPictureTools::BrowseWith(TImageBrowser& backgrounds, TImageBrowser& cliparts)
{
    // Only pointers are kept, so both browsers must stay alive while the browse buttons can be
    // clicked.
    FBackgrounds = &backgrounds;
    FCliparts = &cliparts;
}

QString TPictureTools::PictureFilter()
{
    // The untranslated filter is translated as a whole, then put into the form Qt's file dialogs
    // expect.
    return QtFileFilter(Tr(PictureFileFilter()));
}

TClipartObject* TPictureTools::SelectedClipart() const
{
    // Null when nothing is selected or the selected object is not a clipart, so every clipart
    // handler below then does nothing.
    return dynamic_cast<TClipartObject*>(FDocument.SelectedObject());
}

AnsiString TPictureTools::RunOpenPictureDialog()
{
    // The dialog opens in the folder the last picture came from; an empty result means the user
    // cancelled.
    const QString shown =
        Dialogs().GetOpenFileName(FWindow, QString(), FileNameForQt(OpenPictureFolder, AnsiString()), PictureFilter());
    if (shown.isEmpty())
        return AnsiString();
    const AnsiString name = FileNameFromDisplay(shown);
    // The chosen file's folder is remembered for the next time the dialog opens.
    OpenPictureFolder = ExtractFileDir(ExpandFileName(name));
    QCoreApplication::processEvents();
    return name;
}

// ---------------------------------------------------------------- pictures from files

bool TPictureTools::LoadBackgroundImage(const AnsiString& fileName)
{
    // Import returns the object the picture went into, or null when there is no current face, the
    // file cannot be read or the user cancelled.
    return FImport.Import(fileName, TPictureKind::Backgrounds) != nullptr;
}

bool TPictureTools::AddClipartImage(const AnsiString& fileName)
{
    return FImport.Import(fileName, TPictureKind::Cliparts) != nullptr;
}

void TPictureTools::BackgroundImportImageButtonClick()
{
    const AnsiString name = RunOpenPictureDialog();
    if (!name.empty())
        LoadBackgroundImage(name);
}

void TPictureTools::ClipartImportButtonClick()
{
    const AnsiString name = RunOpenPictureDialog();
    if (name.empty())
        return;
    // An imported clipart is opaque (one from the browser stays
    // transparent); a failed import leaves the selection as it was.
    if (!AddClipartImage(name))
        return;
    // Import selects the object it made, so the selected clipart here is the new one.
    if (TClipartObject* clipart = SelectedClipart()) {
        clipart->SetTransparent(false);
        FDocument.Changed(clipart);
    }
}

// ---------------------------------------------------------------- colour fills

void TPictureTools::BackgroundColorButtonClick()
{
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return;
    // The dialog starts at the last colour chosen, and that colour is stored only when the user
    // confirms a new one.
    QColor color = BackgroundColorDialogColor;
    if (!Dialogs().ChooseColor(color, FWindow))
        return;
    BackgroundColorDialogColor = color;
    TBackgroundObject* background = face->GetBackground();
    TBitmap* current = background->GetBitmap();
    // A background that has no picture yet (0 x 0) is first fitted to the template, as Import does
    // for a first background.
    if (current->Width() == 0 && current->Height() == 0 && face->GetTemplate())
        face->GetTemplate()->FitBackground(*background);
    TBitmap picture;
    FillPicture(picture, color);
    background->SetBitmap(&picture);
    // The 100 x 100 fill is then brought up to the minimum size a face picture keeps.
    background->ResampleToMinimum();
    // Unlike Import, which selects the object alone, the fill is added to the current selection.
    FDocument.AddToSelection(background);
    background->SetModified(true);
    FDocument.Edited(face, background);
}

void TPictureTools::ClipartColorButtonClick()
{
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return;
    QColor color = ClipartColorDialogColor;
    if (!Dialogs().ChooseColor(color, FWindow))
        return;
    ClipartColorDialogColor = color;
    auto* clipart = new TClipartObject(face);
    face->AddClipart(clipart);
    TBitmap picture;
    FillPicture(picture, color);
    clipart->SetBitmap(&picture);
    clipart->PlaceDefault(face);
    // A colour clipart is opaque, whereas a clipart from the browser stays transparent.
    clipart->SetTransparent(false);
    FDocument.AddToSelection(clipart);
    clipart->SetModified(true);
    // Only the face is passed here, where the background fill also names its object.
    FDocument.Edited(face);
}

// ---------------------------------------------------------------- size and place

void TPictureTools::BackgroundShrinkButtonClick()
{
    if (TModel* face = FDocument.CurrentModel()) {
        face->GetBackground()->Shrink(1.0);
        FDocument.Changed(face->GetBackground());
    }
}

void TPictureTools::BackgroundGrowButtonClick()
{
    if (TModel* face = FDocument.CurrentModel()) {
        // The background grows through Shrink with a negative step, while the clipart has a Grow
        // of its own.
        face->GetBackground()->Shrink(-1.0);
        FDocument.Changed(face->GetBackground());
    }
}

void TPictureTools::BackgroundFitButtonClick()
{
    if (TModel* face = FDocument.CurrentModel()) {
        // Fit puts the background back in its default place on the face.
        face->GetBackground()->PlaceDefault(face);
        FDocument.Changed(face->GetBackground());
    }
}

void TPictureTools::ClipartShrinkButtonClick()
{
    if (TClipartObject* clipart = SelectedClipart()) {
        clipart->Shrink(1.0);
        FDocument.Changed(clipart);
    }
}

void TPictureTools::ClipartGrowButtonClick()
{
    if (TClipartObject* clipart = SelectedClipart()) {
        clipart->Grow(1.0);
        FDocument.Changed(clipart);
    }
}

void TPictureTools::ClipartNormalButtonClick()
{
    if (TClipartObject* clipart = SelectedClipart()) {
        // Normal puts the clipart back in its default place on the current face.
        clipart->PlaceDefault(FDocument.CurrentModel());
        FDocument.Changed(clipart);
    }
}

void TPictureTools::ClipartTransparentButtonClick()
{
    TClipartObject* clipart = SelectedClipart();
    if (!clipart) {
        // Nothing to toggle: the button shows no state of its own.
        FDesigner.ClipartTransparentButton->setChecked(false);
        return;
    }
    // Each click flips the flag; a null face tells Edited that only the clipart changed.
    clipart->SetTransparent(!clipart->GetTransparent());
    FDocument.Edited(nullptr, clipart);
}

// ---------------------------------------------------------------- deleting

void TPictureTools::BackgroundDeleteButtonClick()
{
    DeleteBackground();
}

void TPictureTools::DeleteBackground()
{
    if (TModel* face = FDocument.CurrentModel())
        ClearBackground(face->GetBackground());
}

void TPictureTools::ClearBackground(TBackgroundObject* background)
{
    if (!background)
        return;
    // Emptying the picture to 0 x 0 is what the fill and Import test for, so the next picture is
    // fitted to the template again.
    background->GetBitmap()->SetSize(0, 0);
    FDocument.Deselect(background);
    // The label set as a whole is marked modified, since the background itself is only deselected.
    FDocument.LabelSet()->SetModified(true);
    FDocument.Edited(nullptr, background);
}

void TPictureTools::ClipartDeleteButtonClick()
{
    DeleteSelectedClipart();
}

void TPictureTools::DeleteSelectedClipart()
{
    if (TClipartObject* clipart = SelectedClipart())
        DeleteClipartObject(clipart);
}

void TPictureTools::DeleteClipartObject(TClipartObject* clipart)
{
    TModel* face = FDocument.CurrentModel();
    // Only a clipart of the current face is removed; a null clipart, or one the face does not
    // hold, leaves everything as it was.
    if (!face || !clipart || face->IndexOfClipart(clipart) < 0)
        return;
    FDocument.Remove(face, clipart);
}

// ---------------------------------------------------------------- browsing

void TPictureTools::BackgroundBrowseToolbarButtonClick()
{
    if (!FBackgrounds)
        return;
    // The chooser opens on the browser's current folder, and the browser changes folder only when
    // the user confirms a choice.
    BrowseFolder->Directory = FBackgrounds->Folder();
    if (BrowseFolder->Execute())
        FBackgrounds->SetFolder(BrowseFolder->Directory);
}

void TPictureTools::ClipartBrowseButtonClick()
{
    if (!FCliparts)
        return;
    BrowseFolder->Directory = FCliparts->Folder();
    if (BrowseFolder->Execute())
        FCliparts->SetFolder(BrowseFolder->Directory);
}
