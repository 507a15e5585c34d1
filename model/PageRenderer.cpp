/*
 * Renders the whole page in one image by drawing it as a single band of every row.
 */
#include "model/PageRenderer.h"
#include "platform/drawing/Canvas.h"
#include <QImage>

QImage TPageRenderer::RenderPage() const
{
    if (FPageWidth <= 0 || FPageHeight <= 0)
        return QImage();
    QImage page(FPageWidth, FPageHeight, QImage::Format_RGB32);
    // A page too large to allocate stays null and is returned as is.
    if (page.isNull())
        return page;
    page.fill(Qt::white);
    TCanvas canvas(&page);
    DrawBand(canvas, 0, FPageHeight);
    return page;
}
