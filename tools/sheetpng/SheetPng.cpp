// Renders the sheet of a design file as the print command prints it (the
// chosen faces at their page positions, shifted by the calibration
// offsets, at a printer's resolution) and writes it as a PNG, for
// comparing pages pixel by pixel. Run it headless
// (QT_QPA_PLATFORM=offscreen); texts are drawn.
//
//   SheetPng [--single] <design file> <output.png> [--dpi N] [--paper 9|1]
//            [--faces 0,3,...] [--h mm] [--v mm] [--band rows]
//
// --faces takes face indices (0 CD 1, 1 CD 1 spine, 2 CD 1 case, 3 CD 2,
// 4 CD 2 spine, 5 CD 2 case, 6 jewel front, 7 tray card); by default the
// CD faces that are not empty, or the jewel-case inserts when no CD face
// is filled (the two sides are never printed together). --band renders in bands of that many rows, as
// the print command does, instead of in one piece.
//
// --single reads a design of the single edition and renders its page as
// that edition prints it: Letter laid out from the paper's corner (the
// whole paper is the printable area here), a positive --h moving the
// faces left; its faces are 0 CD 1, 1 CD 2, 2 jewel front, 3 tray card,
// and --paper does not apply.
#include "model/DocumentClasses.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/SheetRenderer.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/PrinterPort.h"
#include "single-edition/SingleEditionProfile.h"
#include "single-edition/SingleSheetRenderer.h"
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--single] <design file> <output.png> [--dpi N] [--paper 9|1] [--faces i,j,...] [--h mm] "
                 "[--v mm] [--band rows]\n",
                 program);
    return 2;
}

// Draws the page in bands of that many rows, as the print command does, or
// in one piece when rows is 0.
template <class TRenderer>
QImage Render(const TRenderer& renderer, int rows)
{
    if (rows == 0)
        return renderer.RenderPage();
    const int width = renderer.PageWidth(), height = renderer.PageHeight();
    QImage page(width, height, QImage::Format_RGB32);
    QImage strip(width, rows, QImage::Format_RGB32);
    if (page.isNull() || strip.isNull())
        return QImage();
    TCanvas canvas(&strip);
    QPainter p(&page);
    for (int top = 0; top < height; top += rows) {
        strip.fill(Qt::white);
        renderer.DrawBand(canvas, top, rows);
        p.drawImage(QPoint(0, top), strip);
    }
    return page;
}

// The faces the list names, or by default the CD faces that are not empty,
// else the jewel-case inserts. faceCount: the set's faces; cdFaces: how many
// of them, from the first, are on the CD side (the jewel front's index).
// False for a bad index.
template <size_t N>
bool ChooseFaces(TModelSet& set, const QString& faceList, int faceCount, int cdFaces, std::array<bool, N>& faces)
{
    if (faceList.isEmpty()) {
        bool cdSide = false;
        for (int i = 0; i < cdFaces; ++i)
            cdSide |= faces[size_t(i)] = !set.GetFace(i)->IsEmpty();
        if (!cdSide)
            for (int i = cdFaces; i < faceCount; ++i)
                faces[size_t(i)] = !set.GetFace(i)->IsEmpty();
        return true;
    }
    for (const QString& f : faceList.split(',')) {
        bool ok = false;
        const int i = f.toInt(&ok);
        if (!ok || i < 0 || i >= faceCount) {
            std::fprintf(stderr, "bad face index: %s\n", qPrintable(f));
            return false;
        }
        faces[size_t(i)] = true;
    }
    return true;
}

}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool single = args.size() > 1 && args[1] == "--single";
    if (single)
        args.removeAt(1);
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
        if (single)
            SingleEditionProfile().RegisterClasses();
        else
            RegisterDocumentClasses();
        std::unique_ptr<TModelSet> set(single ? SingleEditionProfile().NewModelSet() : new TModelSet);
        if (set->LoadFromFile(args[1].toStdString()) == loIncompatible) {
            std::fprintf(stderr, "%s: not a design this program reads\n", qPrintable(args[1]));
            return 1;
        }
        QImage page;
        QString summary;
        if (single) {
            TSingleFaceChoice faces{};
            if (!ChooseFaces(*set, faceList, set->GetFaceCount(), SingleJewelFront, faces))
                return 2;
            TPrinterCaps caps;
            caps.LogPixelsX = caps.LogPixelsY = dpi;
            caps.HorzRes = caps.PhysicalWidth = int(set->GetPageWidth() * dpi / 25.4);
            caps.VertRes = caps.PhysicalHeight = int(set->GetPageHeight() * dpi / 25.4);
            const TSingleSheetRenderer renderer(*set, faces, h, v, caps);
            page = Render(renderer, band);
            summary = QString::asprintf("%d x %d pixels, %.4f x %.4f pixels per mm", caps.HorzRes, caps.VertRes,
                                        renderer.ScaleX(), renderer.ScaleY());
        } else {
            set->SetPaper(paper);
            TFaceChoice faces{};
            if (!ChooseFaces(*set, faceList, TModelSet::FaceCount, int(TFaceRole::JewelFront), faces))
                return 2;
            const int width = int(set->GetPageWidth() * dpi / 25.4);
            const int height = int(set->GetPageHeight() * dpi / 25.4);
            const TSheetRenderer renderer(*set, faces, h, v, width, height);
            page = Render(renderer, band);
            summary = QString::asprintf("%d x %d pixels, %.4f pixels per mm", width, height, renderer.Scale());
        }
        if (page.isNull() || !page.save(args[2], "PNG")) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(args[2]));
            return 1;
        }
        std::printf("%s\n", qPrintable(summary));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
