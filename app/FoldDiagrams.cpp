/*
 * Loads the two fold-diagram pictures from the program's resources, throwing Exception when one
 * cannot be read, and hands both over in 32-bit colour.
 */
#include "app/FoldDiagrams.h"
#include "platform/Exception.h"

const char* const FoldDiagramImage1 = ":/folddiagrams/Image1.png";
const char* const FoldDiagramImage2 = ":/folddiagrams/Image2.png";

QImage LoadFoldDiagram(const char* resource)
{
    QImage image(QString::fromLatin1(resource));
    if (image.isNull())
        throw Exception(std::string("Can not read file: ") + resource);
    return image;
}

TFoldDiagrams ShippedFoldDiagrams()
{
    TFoldDiagrams folds;
    // Image2 is the top-over-bottom diagram and Image1 the side-over-side one, so the numbering
    // crosses over here.
    folds.TopOverBottom = LoadFoldDiagram(FoldDiagramImage2).convertToFormat(QImage::Format_RGB32);
    folds.SideOverSide = LoadFoldDiagram(FoldDiagramImage1).convertToFormat(QImage::Format_RGB32);
    return folds;
}
