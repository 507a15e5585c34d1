/*
 * Paints the two glyph strips at run time with QPainter. Strip makes a key-coloured image 16
 * pixels wide per glyph; Draw runs each painter inside its own 16 x 16 cell; the two public
 * functions choose the painters and key colour. Each painter draws in cell coordinates 0 .. 15.
 */
#include "components/TabGlyphStrips.h"

#include <QPainter>
#include <QPolygon>

namespace {
QImage Strip(int count, TColor key)
{
    QImage image(16 * count, 16, QImage::Format_RGB32);
    // Any pixel no painter touches stays the key colour and so shows transparent.
    image.fill(ColorToQColor(key));
    return image;
}

void Pencil(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 200, 40));
    p.drawPolygon(QPolygon({QPoint(3, 10), QPoint(11, 2), QPoint(14, 5), QPoint(6, 13)}));
    p.setBrush(QColor(230, 180, 140));
    p.drawPolygon(QPolygon({QPoint(3, 10), QPoint(6, 13), QPoint(1, 15)}));
    p.setPen(QColor(60, 60, 60));
    p.drawLine(11, 2, 14, 5);
    p.drawPoint(1, 14);
}

void Note(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 160));
    p.drawEllipse(QRect(2, 10, 5, 4));
    p.drawEllipse(QRect(9, 8, 5, 4));
    p.drawRect(QRect(6, 2, 1, 10));
    p.drawRect(QRect(13, 1, 1, 9));
    p.drawRect(QRect(6, 1, 8, 2));
}

void Disk(QPainter& p)
{
    p.setPen(QColor(20, 20, 20));
    p.setBrush(QColor(60, 90, 170));
    // A stroked rectangle covers one pixel more than its size, so the 13 x 13 outline reaches 1 ..
    // 14.
    p.drawRect(QRect(1, 1, 13, 13));
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(QRect(4, 1, 7, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRect(3, 9, 9, 5));
}

void Pad(QPainter& p)
{
    p.setPen(QColor(20, 20, 20));
    p.setBrush(QColor(110, 110, 120));
    p.drawRoundedRect(QRect(0, 4, 15, 8), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The two bars cross at (4, 7): x 2 .. 6 on row 7 and y 5 .. 9 in column 4.
    p.drawRect(QRect(2, 7, 5, 1));
    p.drawRect(QRect(4, 5, 1, 5));
    p.setBrush(QColor(220, 40, 40));
    p.drawRect(QRect(10, 6, 2, 2));
    p.setBrush(QColor(40, 180, 40));
    p.drawRect(QRect(12, 8, 2, 2));
}

void Star(QPainter& p)
{
    p.setPen(QColor(160, 90, 0));
    p.setBrush(QColor(250, 190, 30));
    // Ten points, alternating outer tips and inner corners.
    p.drawPolygon(QPolygon({QPoint(7, 0), QPoint(9, 5), QPoint(15, 5), QPoint(10, 9), QPoint(12, 15), QPoint(7, 11),
                            QPoint(2, 15), QPoint(4, 9), QPoint(0, 5), QPoint(5, 5)}));
}

void Folder(QPainter& p)
{
    p.setPen(QColor(120, 90, 20));
    p.setBrush(QColor(240, 210, 110));
    p.drawPolygon(QPolygon({QPoint(0, 3), QPoint(5, 3), QPoint(7, 5), QPoint(15, 5), QPoint(15, 14), QPoint(0, 14)}));
    p.drawLine(0, 7, 15, 7);
}

void Landscape(QPainter& p)
{
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(120, 180, 240));
    p.drawRect(QRect(0, 1, 15, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 150, 50));
    p.drawPolygon(QPolygon({QPoint(1, 14), QPoint(6, 7), QPoint(9, 10), QPoint(11, 8), QPoint(15, 14)}));
    p.setBrush(QColor(250, 220, 50));
    p.drawEllipse(QRect(10, 3, 3, 3));
}

void Shapes(QPainter& p)
{
    p.setPen(QColor(20, 20, 20));
    p.setBrush(QColor(220, 40, 40));
    p.drawEllipse(QRect(0, 0, 9, 9));
    p.setBrush(QColor(40, 80, 220));
    // Drawn after the ellipse, the square covers their overlap at 6 .. 8.
    p.drawRect(QRect(6, 6, 9, 9));
}

void Letter(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawPolygon(QPolygon({QPoint(6, 1), QPoint(9, 1), QPoint(14, 15), QPoint(11, 15), QPoint(10, 11), QPoint(5, 11),
                            QPoint(4, 15), QPoint(1, 15)}));
    // This fill equals PropertiesPageTabGlyphsKey, so the triangle inside the letter shows
    // transparent.
    p.setBrush(QColor(160, 255, 255));
    p.drawPolygon(QPolygon({QPoint(7, 4), QPoint(9, 9), QPoint(6, 9)}));
}

// painters must hold count entries; a null entry leaves its cell blank.
QImage Draw(int count, TColor key, void (*const* painters)(QPainter&))
{
    QImage image = Strip(count, key);
    QPainter p(&image);
    // Without antialiasing, edges hold only the painted colours, never blends with the key colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < count; ++i) {
        if (!painters[i])
            continue;
        // save and restore keep one painter's pen, brush, translation and clip from reaching the
        // next.
        p.save();
        p.translate(16 * i, 0);
        // The clip is in translated coordinates, so it confines each painter to its own cell.
        p.setClipRect(0, 0, 16, 16);
        painters[i](p);
        p.restore();
    }
    return image;
}
}

QImage MainPageTabGlyphs()
{
    // The second cell is null and stays the key colour.
    void (*const painters[7])(QPainter&) = {Pencil, nullptr, Note, Disk, Pad, Star, Folder};
    return Draw(7, MainPageTabGlyphsKey, painters);
}

QImage PropertiesPageTabGlyphs()
{
    void (*const painters[3])(QPainter&) = {Landscape, Shapes, Letter};
    return Draw(3, PropertiesPageTabGlyphsKey, painters);
}
