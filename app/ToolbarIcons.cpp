/*
 * Paints the toolbar's icons and the face pictures with QPainter onto transparent pixmaps.
 * ToolbarIcon picks one 24 by 24 picture by kind; the pictures share one outline pen, and Page
 * draws the sheets with a folded corner. FacePicture draws a narrow spine strip or a wider card at
 * the size FacePictureSize gives, and ShowFacePicture shows it on a tool button at that size.
 */
#include "app/ToolbarIcons.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace {

// Outlines a sheet whose top right corner is cut off 5 pixels each way. It is filled with fill and
// stroked with the painter's current pen.
void Page(QPainter& p, QRectF r, const QColor& fill)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
}

}  // namespace

QIcon ToolbarIcon(TToolbarIcon kind)
{
    // A new QPixmap holds undefined pixels, so it is cleared to transparent first; otherwise they
    // would show around the shapes.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Most shapes sit on .5 coordinates, so this thin pen falls on pixel centres rather than
    // blurring across two pixels.
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    switch (kind) {
    case TToolbarIcon::New:
        Page(p, QRectF(5.5, 2.5, 13, 19), Qt::white);
        break;
    case TToolbarIcon::Open:
        p.setBrush(QColor(235, 190, 90));
        p.drawRect(QRectF(2.5, 6.5, 19, 13));
        p.setBrush(QColor(250, 215, 120));
        // The lighter front flap is a parallelogram whose top edge sits 3 pixels right of its
        // bottom edge, over the folder's lower part.
        p.drawPolygon(QPolygonF({QPointF(5.5, 10.5), QPointF(22.5, 10.5), QPointF(19.5, 19.5), QPointF(2.5, 19.5)}));
        break;
    case TToolbarIcon::Save:
        p.setBrush(QColor(70, 100, 170));
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 3.5, 9, 6));
        p.drawRect(QRectF(6.5, 13.5, 11, 7));
        break;
    case TToolbarIcon::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 2.5, 9, 7));
        p.setBrush(QColor(150, 150, 155));
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 14.5, 9, 7));
        break;
    case TToolbarIcon::Cut:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3.5, 15.5, 6, 6));
        p.drawEllipse(QRectF(14.5, 15.5, 6, 6));
        p.drawLine(QPointF(8.5, 16.5), QPointF(17, 2.5));
        p.drawLine(QPointF(15.5, 16.5), QPointF(7, 2.5));
        break;
    case TToolbarIcon::Copy:
        Page(p, QRectF(3.5, 2.5, 11, 14), QColor(235, 235, 240));
        Page(p, QRectF(9.5, 7.5, 11, 14), Qt::white);
        break;
    case TToolbarIcon::Paste:
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(QRectF(4.5, 4.5, 15, 17), 1.5, 1.5);
        p.setBrush(QColor(200, 200, 205));
        p.drawRect(QRectF(8.5, 2.5, 7, 4));
        Page(p, QRectF(8.5, 9.5, 10, 11), Qt::white);
        break;
    case TToolbarIcon::Help: {
        p.setBrush(QColor(60, 120, 200));
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        // drawText colours the glyph with the pen, not the brush, so the pen turns white here.
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(2.5, 2.5, 19, 19), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case TToolbarIcon::Wizard:
        // The wand is a thick brown stroke with round caps; an eight-point star is then drawn at
        // its upper end with a thinner yellow pen.
        p.setPen(QPen(QColor(90, 60, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 20), QPointF(15, 9));
        p.setPen(QPen(QColor(230, 180, 20), 1.2));
        p.setBrush(QColor(250, 210, 60));
        p.drawPolygon(QPolygonF({QPointF(17, 2), QPointF(18.5, 5.5), QPointF(22, 7), QPointF(18.5, 8.5),
                                 QPointF(17, 12), QPointF(15.5, 8.5), QPointF(12, 7), QPointF(15.5, 5.5)}));
        break;
    }
    p.end();
    return QIcon(pixmap);
}

QSize FacePictureSize(TFacePicture kind)
{
    // Spine gives 10 by 32, and every other kind gives 20 by 32; FacePicture sizes its pixmap from
    // this.
    return kind == TFacePicture::Spine ? QSize(10, 32) : QSize(20, 32);
}

QIcon FacePicture(TFacePicture kind)
{
    const bool spine = kind == TFacePicture::Spine;
    QPixmap pixmap(FacePictureSize(kind));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor outline(50, 50, 60);
    const QColor card(250, 250, 245);
    const QColor band(70, 110, 180);
    if (spine) {
        // A tall, narrow strip with its title running down it.
        p.setPen(outline);
        p.setBrush(card);
        p.drawRect(1, 0, 7, 31);
        // fillRect ignores the pen, so the band at the top of the strip has no outline.
        p.fillRect(2, 1, 6, 4, band);
        p.setPen(QPen(outline, 2));
        p.drawLine(5, 8, 5, 27);
    } else {
        // A card with the spine fold along its left edge and lines of text.
        p.setPen(outline);
        p.setBrush(card);
        p.drawRect(0, 2, 19, 27);
        p.fillRect(1, 3, 4, 26, band);
        p.drawLine(5, 3, 5, 28);
        p.setPen(QPen(outline, 1));
        // Five text lines start at x 8 and end at 16, except the last at y 24, which ends at 13 as
        // a short closing line.
        for (int y : {8, 12, 16, 20, 24})
            p.drawLine(8, y, y == 24 ? 13 : 16, y);
    }
    p.end();
    return QIcon(pixmap);
}

void ShowFacePicture(QToolButton* button, TFacePicture kind)
{
    button->setIcon(FacePicture(kind));
    // The icon size equals the pixmap size, so the picture is shown pixel for pixel.
    button->setIconSize(FacePictureSize(kind));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The style's frame and margins around the picture: a narrower button
    // would scale the picture down or cut it.
    button->setMinimumWidth(button->sizeHint().width());
}
