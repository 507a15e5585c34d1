// Draws the pictures the program ships and writes them into the source tree:
//   <fold folder>/Image1.png  248 x 176: the calibration sheet folded side over side
//   <fold folder>/Image2.png  206 x 149: the calibration sheet folded top over bottom
//   <starter folder>/Backgrounds/*.jpg  backgrounds the size of a CD face
//   <starter folder>/Cliparts/*.png     cliparts on white, the key colour
// Everything is drawn here from shapes; run it headless
// (QT_QPA_PLATFORM=offscreen) and check the output in.
#include "platform/pictures/JpegCodec.h"
#include <QDir>
#include <QFont>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QConicalGradient>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {
const QColor Ink(0, 0, 0);
const QColor Paper(255, 255, 255);
const QColor Shade(200, 200, 200);
const QColor Arrow(0, 0, 160);

// A sheet of paper seen from the front: the rulers' cross and a few lines of
// text stand for what the calibration sheet prints.
void DrawSheet(QPainter& p, const QRectF& r, bool showCross)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(r);
    p.setPen(QPen(QColor(140, 140, 140), 1));
    const double left = r.left() + r.width() * 0.12, right = r.right() - r.width() * 0.12;
    for (int i = 0; i < 3; ++i) {
        const double y = r.top() + r.height() * (0.08 + 0.05 * i);
        p.drawLine(QPointF(left, y), QPointF(i == 2 ? (left + right) / 2 : right, y));
    }
    if (showCross) {
        const QPointF c = r.center();
        p.setPen(QPen(Ink, 1));
        p.drawLine(QPointF(c.x(), c.y() - r.height() * 0.2), QPointF(c.x(), c.y() + r.height() * 0.2));
        p.drawLine(QPointF(c.x() - r.width() * 0.2, c.y()), QPointF(c.x() + r.width() * 0.2, c.y()));
    }
}

void DrawFoldLine(QPainter& p, QPointF a, QPointF b)
{
    QPen pen(Ink, 1, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(a, b);
}

// A curved arrow from a to b bulging towards control, with a filled head.
void DrawArrow(QPainter& p, QPointF a, QPointF control, QPointF b)
{
    QPainterPath path(a);
    path.quadTo(control, b);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Arrow, 2));
    p.drawPath(path);
    const QPointF d = b - control;
    const double len = std::hypot(d.x(), d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF head;
    head << b << b - u * 9 + n * 5 << b - u * 9 - n * 5;
    p.setPen(Qt::NoPen);
    p.setBrush(Arrow);
    p.drawPolygon(head);
}

// A step number in a circle, so the reader sees which picture comes first.
void DrawStep(QPainter& p, QPointF centre, int step)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Arrow, 1.5));
    p.setBrush(Paper);
    p.drawEllipse(centre, 9, 9);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(centre.x() - 9, centre.y() - 9, 18, 18), Qt::AlignCenter, QString::number(step));
    p.restore();
}

QImage NewPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Paper);
    return image;
}

// A 256-colour picture, as the print page draws it at its own pixel size.
void SaveIndexed(const QImage& image, const QString& fileName)
{
    if (!image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither).save(fileName, "PNG"))
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

// Side over side: the open sheet with a vertical fold line and an arrow
// taking the right half over the left, then the folded half.
QImage FoldSideOverSide()
{
    QImage image = NewPicture(248, 176);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF sheet(8.5, 30.5, 110, 140);
    DrawSheet(p, sheet, true);
    DrawFoldLine(p, QPointF(sheet.center().x(), sheet.top() - 6), QPointF(sheet.center().x(), sheet.bottom() + 4));
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawArrow(p, QPointF(sheet.right() - 12, sheet.top() + 10), QPointF(sheet.center().x() + 10, sheet.top() - 34),
              QPointF(sheet.left() + 16, sheet.top() + 8));
    p.setRenderHint(QPainter::Antialiasing, false);
    // The folded sheet: half as wide, with the back of the right half shaded.
    const QRectF folded(160.5, 30.5, 55, 140);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Shade);
    p.drawRect(folded);
    p.drawLine(QPointF(folded.right() + 4, folded.top() + 4), QPointF(folded.right() + 4, folded.bottom() + 4));
    p.drawLine(QPointF(folded.left() + 4, folded.bottom() + 4), QPointF(folded.right() + 4, folded.bottom() + 4));
    DrawFoldLine(p, QPointF(folded.left(), folded.top() - 6), QPointF(folded.left(), folded.bottom() + 4));
    // An arrow between the two stages.
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawArrow(p, QPointF(126, 100), QPointF(139, 96), QPointF(152, 100));
    DrawStep(p, QPointF(14, 14), 1);
    DrawStep(p, QPointF(188, 14), 2);
    return image;
}

// Top over bottom: the open sheet lying on its side with a horizontal fold
// line and an arrow taking the top half over the bottom, then the folded half.
QImage FoldTopOverBottom()
{
    QImage image = NewPicture(206, 149);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF sheet(40.5, 6.5, 100, 80);
    DrawSheet(p, sheet, true);
    DrawFoldLine(p, QPointF(sheet.left() - 6, sheet.center().y()), QPointF(sheet.right() + 6, sheet.center().y()));
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawArrow(p, QPointF(sheet.right() - 6, sheet.top() + 8), QPointF(sheet.right() + 40, sheet.center().y()),
              QPointF(sheet.right() - 4, sheet.bottom() - 6));
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF folded(40.5, 104.5, 100, 40);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Shade);
    p.drawRect(folded);
    p.drawLine(QPointF(folded.left() + 4, folded.bottom() + 3), QPointF(folded.right() + 4, folded.bottom() + 3));
    p.drawLine(QPointF(folded.right() + 4, folded.top() + 4), QPointF(folded.right() + 4, folded.bottom() + 3));
    DrawFoldLine(p, QPointF(folded.left() - 6, folded.top()), QPointF(folded.right() + 6, folded.top()));
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawArrow(p, QPointF(20, 60), QPointF(14, 82), QPointF(30, 112));
    DrawStep(p, QPointF(14, 14), 1);
    DrawStep(p, QPointF(14, 136), 2);
    return image;
}

// Backgrounds: 600 x 600 pixels, a 120 mm CD face at 127 pixels per inch.
constexpr int BackgroundSize = 600;

QImage Background(const std::function<void(QPainter&, const QRectF&)>& draw)
{
    QImage image(BackgroundSize, BackgroundSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw(p, QRectF(image.rect()));
    return image;
}

void Gradient(QPainter& p, const QRectF& r, QGradient g)
{
    p.fillRect(r, g);
}

QLinearGradient Linear(QPointF a, QPointF b, std::initializer_list<std::pair<double, QColor>> stops)
{
    QLinearGradient g(a, b);
    for (const auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    return g;
}

void SaveJpeg(const QImage& image, const QString& fileName)
{
    const std::vector<uint8_t> bytes = TJpegCodec::Encode(image, 90);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

void MakeBackgrounds(const QString& folder)
{
    const double s = BackgroundSize;
    SaveJpeg(Background([&](QPainter& p, const QRectF& r) {
                 Gradient(p, r, Linear({0, 0}, {0, s}, {{0, QColor(10, 30, 90)}, {1, QColor(120, 190, 255)}}));
             }),
             folder + "/Blue Sky.jpg");
    SaveJpeg(Background([&](QPainter& p, const QRectF& r) {
                 Gradient(p, r,
                          Linear({0, 0}, {s, s},
                                 {{0, QColor(255, 210, 60)}, {0.5, QColor(240, 100, 40)}, {1, QColor(120, 20, 60)}}));
             }),
             folder + "/Sunset.jpg");
    SaveJpeg(Background([&](QPainter& p, const QRectF& r) {
                 QRadialGradient g(QPointF(s / 2, s / 2), s / 2);
                 g.setColorAt(0, QColor(255, 255, 255));
                 g.setColorAt(0.3, QColor(200, 200, 210));
                 g.setColorAt(1, QColor(60, 60, 80));
                 Gradient(p, r, g);
             }),
             folder + "/Silver Disc.jpg");
    SaveJpeg(Background([&](QPainter& p, const QRectF& r) {
                 QConicalGradient g(QPointF(s / 2, s / 2), 90);
                 const QColor colours[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
                 for (int i = 0; i < 7; ++i)
                     g.setColorAt(i / 6.0, colours[i]);
                 Gradient(p, r, g);
             }),
             folder + "/Rainbow.jpg");
    SaveJpeg(Background([&](QPainter& p, const QRectF& r) {
                 Gradient(p, r, Linear({0, 0}, {0, s}, {{0, QColor(0, 70, 40)}, {1, QColor(150, 220, 120)}}));
             }),
             folder + "/Meadow.jpg");
    SaveJpeg(Background([&](QPainter& p, const QRectF& r) {
                 p.fillRect(r, QColor(250, 245, 230));
                 const int n = 12;
                 for (int y = 0; y < n; ++y)
                     for (int x = 0; x < n; ++x)
                         if ((x + y) % 2)
                             p.fillRect(QRectF(x * s / n, y * s / n, s / n, s / n), QColor(40, 40, 40));
             }),
             folder + "/Chequers.jpg");
    SaveJpeg(Background([&](QPainter& p, const QRectF& r) {
                 p.fillRect(r, QColor(20, 20, 60));
                 p.setPen(Qt::NoPen);
                 for (int y = 0; y < 10; ++y)
                     for (int x = 0; x < 10; ++x) {
                         p.setBrush(QColor::fromHsv((x * 36 + y * 12) % 360, 160, 240));
                         p.drawEllipse(QPointF((x + 0.5 + (y % 2) * 0.5) * s / 10, (y + 0.5) * s / 10), s / 40, s / 40);
                     }
             }),
             folder + "/Dots.jpg");
    SaveJpeg(Background([&](QPainter& p, const QRectF& r) {
                 p.fillRect(r, QColor(255, 255, 255));
                 for (int i = 0; i < 20; ++i) {
                     p.setPen(QPen(QColor::fromHsv(200 + i * 4, 120 + i * 6, 230), s / 40));
                     const double y = i * s / 20 + s / 40;
                     QPainterPath wave(QPointF(0, y));
                     for (int k = 0; k < 4; ++k)
                         wave.cubicTo(QPointF((k + 0.3) * s / 4, y - s / 30), QPointF((k + 0.7) * s / 4, y + s / 30),
                                      QPointF((k + 1) * s / 4, y));
                     p.drawPath(wave);
                 }
             }),
             folder + "/Waves.jpg");
}

// Cliparts: 200 x 200 pixels, drawn on white without smoothing at the edge so
// the white key colour leaves exactly the shape when drawn transparent. Every
// shape that meets the white has a dark neutral outline: the single edition
// stores cliparts as JPEG, which keeps colour at half resolution, and a
// coloured edge beside the white would tint it further than the transparent
// key accepts, leaving a pale rim on the label.
constexpr int ClipartSize = 200;
const QColor ClipartOutline(40, 40, 40);
constexpr int ClipartOutlineWidth = 3;

void SaveClipart(const QString& fileName, const std::function<void(QPainter&)>& draw)
{
    QImage image(ClipartSize, ClipartSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        draw(p);
    }
    if (image.pixelColor(0, ClipartSize - 1) != QColor(Qt::white))
        throw std::runtime_error("clipart corner is not white: " + fileName.toStdString());
    if (!image.convertToFormat(QImage::Format_RGB888).save(fileName, "PNG"))
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

QPolygonF Star(QPointF c, double outer, double inner, int points)
{
    QPolygonF star;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return star;
}

void MakeCliparts(const QString& folder)
{
    const QPointF c(100, 100);
    const QPen outline(ClipartOutline, ClipartOutlineWidth);
    SaveClipart(folder + "/Star.png", [&](QPainter& p) {
        p.setPen(outline);
        p.setBrush(QColor(255, 200, 0));
        p.drawPolygon(Star(c, 90, 38, 5));
    });
    SaveClipart(folder + "/Heart.png", [&](QPainter& p) {
        QPainterPath heart(QPointF(100, 180));
        heart.cubicTo(QPointF(20, 120), QPointF(0, 60), QPointF(50, 30));
        heart.cubicTo(QPointF(80, 12), QPointF(100, 40), QPointF(100, 55));
        heart.cubicTo(QPointF(100, 40), QPointF(120, 12), QPointF(150, 30));
        heart.cubicTo(QPointF(200, 60), QPointF(180, 120), QPointF(100, 180));
        p.setPen(outline);
        p.setBrush(QColor(220, 20, 40));
        p.drawPath(heart);
    });
    SaveClipart(folder + "/Note.png", [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(60, 150), 28, 20);
        p.drawEllipse(QPointF(150, 130), 28, 20);
        p.drawRect(QRectF(82, 30, 8, 120));
        p.drawRect(QRectF(172, 10, 8, 120));
        p.drawPolygon(QPolygonF({QPointF(82, 30), QPointF(180, 10), QPointF(180, 34), QPointF(82, 54)}));
    });
    SaveClipart(folder + "/Disc.png", [&](QPainter& p) {
        p.setPen(outline);
        p.setBrush(QColor(190, 195, 210));
        p.drawEllipse(c, 92, 92);
        p.setBrush(QColor(150, 160, 190));
        p.drawEllipse(c, 40, 40);
        // The centre hole is the key colour: the label shows through it.
        p.setBrush(Paper);
        p.drawEllipse(c, 14, 14);
    });
    SaveClipart(folder + "/Sun.png", [&](QPainter& p) {
        p.setPen(outline);
        p.setBrush(QColor(255, 150, 0));
        p.drawPolygon(Star(c, 95, 60, 12));
        p.setBrush(QColor(255, 220, 0));
        p.drawEllipse(c, 55, 55);
    });
    SaveClipart(folder + "/Arrow.png", [&](QPainter& p) {
        p.setPen(outline);
        p.setBrush(QColor(40, 170, 60));
        p.drawPolygon(QPolygonF({QPointF(10, 75), QPointF(110, 75), QPointF(110, 30), QPointF(190, 100),
                                 QPointF(110, 170), QPointF(110, 125), QPointF(10, 125)}));
    });
    SaveClipart(folder + "/Lightning.png", [&](QPainter& p) {
        p.setPen(outline);
        p.setBrush(QColor(255, 230, 40));
        p.drawPolygon(QPolygonF({QPointF(120, 5), QPointF(40, 110), QPointF(95, 110), QPointF(70, 195),
                                 QPointF(165, 80), QPointF(110, 80), QPointF(140, 5)}));
    });
    SaveClipart(folder + "/Speaker.png", [&](QPainter& p) {
        p.setPen(QPen(Qt::black, 3));
        p.setBrush(QColor(60, 60, 60));
        p.drawPolygon(QPolygonF({QPointF(20, 75), QPointF(60, 75), QPointF(110, 30), QPointF(110, 170),
                                 QPointF(60, 125), QPointF(20, 125)}));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 8));
        p.drawArc(QRectF(90, 60, 60, 80), -50 * 16, 100 * 16);
        p.drawArc(QRectF(80, 30, 100, 140), -50 * 16, 100 * 16);
    });
}

void MakeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create " + path.toStdString());
}
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <fold diagram folder> <starter pictures folder>\n", argv[0]);
        return 2;
    }
    try {
        const QString fold = QString::fromLocal8Bit(argv[1]), starter = QString::fromLocal8Bit(argv[2]);
        MakeFolder(fold);
        SaveIndexed(FoldSideOverSide(), fold + "/Image1.png");
        SaveIndexed(FoldTopOverBottom(), fold + "/Image2.png");
        MakeFolder(starter + "/Backgrounds");
        MakeFolder(starter + "/Cliparts");
        MakeBackgrounds(starter + "/Backgrounds");
        MakeCliparts(starter + "/Cliparts");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
