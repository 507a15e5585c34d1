#pragma once
// The Background and Clipart tabs of the designer page: emptying the
// background, colour fills, picture import through the open-picture
// dialog, another folder for the picture browsers, size and placement
// steps and the clipart's transparency. A picture file comes onto the face
// through the picture import, which the picture browsers use as well.
#include "platform/text/AnsiString.h"
#include "platform/drawing/Colors.h"
#include <QColor>
#include <QString>
#include <memory>

class TBackgroundObject;
class TBrowseFolder;
class TClipartObject;
class TDocument;
class QWidget;
class TDesignerPage;
class TImageBrowser;
class TPictureImport;

class TPictureTools {
public:
    // designer: the page whose Background and Clipart tabs the tools serve;
    // import: how a picture file comes onto the face; window: the dialogs'
    // parent.
    TPictureTools(TDocument& document, TDesignerPage& designer, TPictureImport& import, QWidget* window);
    ~TPictureTools();
    // The browsers whose folder the browse buttons choose.
    void BrowseWith(TImageBrowser& backgrounds, TImageBrowser& cliparts);

    void BackgroundDeleteButtonClick();
    void BackgroundColorButtonClick();
    void BackgroundImportImageButtonClick();
    void BackgroundBrowseToolbarButtonClick();
    void BackgroundShrinkButtonClick();
    void BackgroundGrowButtonClick();
    void BackgroundFitButtonClick();
    void ClipartDeleteButtonClick();
    void ClipartColorButtonClick();
    void ClipartImportButtonClick();
    void ClipartBrowseButtonClick();
    void ClipartShrinkButtonClick();
    void ClipartGrowButtonClick();
    void ClipartNormalButtonClick();
    void ClipartTransparentButtonClick();

    // The picture file becomes the current face's background. False, and
    // nothing changed, when the file cannot be read as a picture or the
    // import was cancelled.
    bool LoadBackgroundImage(const AnsiString& fileName);
    // The picture file becomes a new clipart of the current face, on top
    // of the others. False, and nothing changed, when it cannot be read or
    // the import was cancelled.
    bool AddClipartImage(const AnsiString& fileName);
    void DeleteBackground();
    // Empties the picture (the bounds stay) and deselects it.
    void ClearBackground(TBackgroundObject* background);
    void DeleteSelectedClipart();
    void DeleteClipartObject(TClipartObject* clipart);

    // The open-picture dialog's filter, translated, as Qt writes it.
    static QString PictureFilter();

    // What the dialogs remember between uses (the picture folder as the
    // file system's bytes).
    AnsiString OpenPictureFolder;
    QColor BackgroundColorDialogColor = Qt::black;
    QColor ClipartColorDialogColor = Qt::black;
    std::unique_ptr<TBrowseFolder> BrowseFolder;

private:
    // The chosen picture's name, or "" when cancelled.
    AnsiString RunOpenPictureDialog();
    TClipartObject* SelectedClipart() const;

    TDocument& FDocument;
    TDesignerPage& FDesigner;
    TPictureImport& FImport;
    QWidget* FWindow;
    TImageBrowser* FBackgrounds = nullptr;
    TImageBrowser* FCliparts = nullptr;
};
