// The single edition's picture browser built with a document and its tab's
// widgets alone, without a main window.
#include "app/PictureImport.h"
#include "components/FileViewControl.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "single-edition/SimpleImageBrowser.h"
#include "support/FeatureParts.h"
#include <gtest/gtest.h>

TEST(SingleFeaturesAlone, SimpleImageBrowserListsItsFolderAndItsTileLoadsABackground)
{
    TFeatureParts p;
    TPictureImport import(p.Document, &p.Window);
    p.Picture(QStringLiteral("a.png"), qRgb(0, 255, 0));
    // The browser is built from the document, editor and importer alone, with the cliparts panel
    // as given and the designer's Backgrounds tab.
    const TImageBrowserParts parts{p.Document, p.Editor(), import, p.Designer->Cliparts.Panel, false};
    TSimpleImageBrowser browser(parts, p.Designer->Backgrounds, TPictureKind::Backgrounds);
    // The tiles exist as soon as SetFolder returns, without processing events.
    browser.SetFolder(p.Ansi(p.Folder.path()));
    ASSERT_EQ(browser.Tiles().size(), 1u);
    // Dropping the tile at (10, 10) loads it as the face's background and adds no clipart.
    browser.FormDragDrop(browser.Tiles().front(), 10, 10);
    EXPECT_FALSE(p.Face()->GetBackground()->IsEmpty());
    EXPECT_EQ(p.Face()->GetClipartCount(), 0);
}
