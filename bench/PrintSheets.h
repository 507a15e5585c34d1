#pragma once
// The label sets the band-printing benchmark and its pixel test print with
// all eight faces chosen, on A4:
// - the picture sheet: the sample design with an 800 x 800 picture as every
//   face's background;
// - the sample design as it ships;
// - the text sheet: 400 texts over the eight faces (50 a face), in several
//   sizes, alignments and rotations, some of two lines, measured as the
//   text tools measure a new text.
#include "model/BackgroundObject.h"
#include "model/DocumentClasses.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/SheetRenderer.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/streams/Stream.h"
#include <QFile>
#include <QImage>
#include <memory>

namespace print_sheets {

inline std::unique_ptr<TModelSet> SampleSheet()
{
    RegisterDocumentClasses();
    auto set = std::make_unique<TModelSet>();
    QFile sample(SampleDesignResource);
    if (sample.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = sample.readAll();
        TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        set->ReadFromStream(stream);
    }
    set->SetPaper(TModelSet::PaperA4);
    return set;
}

inline std::unique_ptr<TModelSet> PictureSheet()
{
    auto set = SampleSheet();
    for (int i = 0; i < TModelSet::FaceCount; ++i) {
        QImage picture(800, 800, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = qRgb((x * 255) / 800, (y * 255) / 800, (i * 30 + (x ^ y)) & 255);
        }
        TBitmap bitmap;
        bitmap.SetImage(picture);
        set->GetFace(i)->GetBackground()->SetBitmap(&bitmap);
    }
    return set;
}

inline std::unique_ptr<TModelSet> TextSheet()
{
    RegisterDocumentClasses();
    auto set = std::make_unique<TModelSet>();
    set->SetPaper(TModelSet::PaperA4);
    QImage scratch(64, 64, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    const char* const words[] = {"Track", "Night Drive", "Overture", "Blue Hour", "Interlude", "Coda", "Finale"};
    const TAlignment alignments[] = {taLeftJustify, taCenter, taRightJustify};
    int n = 0;
    for (int face = 0; face < TModelSet::FaceCount; ++face) {
        TModel& model = *set->GetFace(face);
        const double w = model.GetTemplate()->GetWidth(), h = model.GetTemplate()->GetHeight();
        for (int i = 0; i < 50; ++i, ++n) {
            auto* text = new TTextObject(nullptr);
            text->Lines().Clear();
            text->Lines().Add(AnsiString(words[n % 7]) + " " + AnsiString(std::to_string(n + 1)));
            if (n % 9 == 0)
                text->Lines().Add("feat. the Orchestra");
            text->SetFontSize(8 + n % 13);
            text->SetFontHeight(-(8 + n % 13) * 4 / 3);
            text->SetAlignment(alignments[n % 3]);
            text->SetRotation(n % 11 == 0 ? 900 : n % 7 == 0 ? 300 : 0);
            text->SetFontColor(TColor((n * 2654435761u) & 0x7F7F7F));
            // Spread over the face row by row, slightly past its edges too.
            text->SetLeft(-2 + (i % 5) * (w / 5));
            text->SetTop(-2 + (i / 5) * (h / 10));
            text->UpdateExtent(canvas, TModel::MappingScale);
            model.AddText(text);
        }
    }
    return set;
}

inline TFaceChoice AllFaces()
{
    TFaceChoice faces;
    faces.fill(true);
    return faces;
}

// A4 at dpi in device pixels, as a printer without margins reports it.
inline int A4Width(int dpi)
{
    return dpi == 1200 ? 9920 : 4960;
}
inline int A4Height(int dpi)
{
    return dpi == 1200 ? 14032 : 7016;
}

}  // namespace print_sheets
