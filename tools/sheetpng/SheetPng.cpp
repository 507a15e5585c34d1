// Renders the sheet of a design file as the print command prints it (the
// chosen faces at their page positions, shifted by the calibration
// offsets, at a printer's resolution) and writes it as a PNG, for
// comparing pages pixel by pixel. Run it headless
// (QT_QPA_PLATFORM=offscreen); texts are drawn.
//
//   SheetPng <design file> <output.png> [--dpi N] [--paper 9|1]
//            [--faces 0,3,...] [--h mm] [--v mm] [--band rows]
//
// --faces takes face indices (0 CD 1, 1 CD 1 spine, 2 CD 1 case, 3 CD 2,
// 4 CD 2 spine, 5 CD 2 case, 6 jewel front, 7 tray card); by default the
// CD faces that are not empty, or the jewel-case inserts when no CD face
// is filled (the two sides are never printed together). --band renders in bands of that many rows, as
// the print command does, instead of in one piece.
#include "model/DocumentClasses.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/SheetRenderer.h"
#include "platform/Canvas.h"
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s <design file> <output.png> [--dpi N] [--paper 9|1] [--faces i,j,...] [--h mm] "
                 "[--v mm] [--band rows]\n",
                 program);
    return 2;
}

}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return Usage(argv[0]);
    int dpi = 150, paper = TModelSet::PaperA4, band = 0;
    double h = 0, v = 0;
    QString faceList;
    for (int i = 3; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size())
            return Usage(argv[0]);
        const QString value = args[++i];
        bool ok = true;
        if (a == "--dpi")
            dpi = value.toInt(&ok);
        else if (a == "--paper")
            paper = value.toInt(&ok);
        else if (a == "--h")
            h = value.toDouble(&ok);
        else if (a == "--v")
            v = value.toDouble(&ok);
        else if (a == "--band")
            band = value.toInt(&ok);
        else if (a == "--faces")
            faceList = value;
        else
            return Usage(argv[0]);
        if (!ok || dpi < 10 || dpi > 1200 || band < 0 || !std::isfinite(h) || !std::isfinite(v)) {
            std::fprintf(stderr, "bad value for %s: %s\n", qPrintable(a), qPrintable(value));
            return 2;
        }
    }
    try {
        RegisterDocumentClasses();
        TModelSet set;
        if (set.LoadFromFile(args[1].toStdString()) == loIncompatible) {
            std::fprintf(stderr, "%s: not a design this program reads\n", qPrintable(args[1]));
            return 1;
        }
        set.SetPaper(paper);
        TFaceChoice faces{};
        if (faceList.isEmpty()) {
            bool cdSide = false;
            for (int i = 0; i < 6; ++i)
                cdSide |= faces[size_t(i)] = !set.GetFace(i)->IsEmpty();
            if (!cdSide)
                for (int i = 6; i < TModelSet::FaceCount; ++i)
                    faces[size_t(i)] = !set.GetFace(i)->IsEmpty();
        } else {
            for (const QString& f : faceList.split(',')) {
                bool ok = false;
                const int i = f.toInt(&ok);
                if (!ok || i < 0 || i >= TModelSet::FaceCount) {
                    std::fprintf(stderr, "bad face index: %s\n", qPrintable(f));
                    return 2;
                }
                faces[size_t(i)] = true;
            }
        }
        const int width = int(set.GetPageWidth() * dpi / 25.4);
        const int height = int(set.GetPageHeight() * dpi / 25.4);
        const TSheetRenderer renderer(set, faces, h, v, width, height);
        QImage page;
        if (band == 0) {
            page = renderer.RenderPage();
        } else {
            page = QImage(width, height, QImage::Format_RGB32);
            QImage strip(width, band, QImage::Format_RGB32);
            TCanvas canvas(&strip);
            QPainter p(&page);
            for (int top = 0; top < height; top += band) {
                strip.fill(Qt::white);
                renderer.DrawBand(canvas, top, band);
                p.drawImage(QPoint(0, top), strip);
            }
        }
        if (page.isNull() || !page.save(args[2], "PNG")) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(args[2]));
            return 1;
        }
        std::printf("%d x %d pixels, %.4f pixels per mm\n", width, height, renderer.Scale());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
