// Drawing a busy disc face: a background picture, ten transparent cliparts,
// twenty straight texts and four circular texts, at the face's logical
// scale of 23 units per millimetre mapped onto the device. Two devices: the
// editor's view (a 600 x 600 pixel face) and a print band at 600 dpi
// (128 mm = 3024 pixels). The time per iteration is the time per frame.
//
// The raw baseline draws the same pixels with plain QPainter calls on the
// same image: the disc's clip region as the program makes it, the pictures
// as scaled images (the cliparts' transparent colour made transparent once
// in set-up), and every line and every circular character with one
// drawText of the same font at the same place and angle (the places worked
// out once in set-up by the program's own layout). Neither side draws the
// guides. Set-up draws both and refuses to run when the pictures differ
// beyond a few pixels. After the benchmarks a summary times the face and
// the baseline at 600 dpi in pairs and reports the ratios of the pairs (the
// aim: a median of at most 1.5), and a 200,000-line text is timed beside the
// same text cut to its visible lines and beside a one-line text.
#include "model/BackgroundObject.h"
#include "model/CircleTextLayout.h"
#include "model/ClipartObject.h"
#include "model/TemplateCD.h"
#include "model/TextMeasurer.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Font.h"
#include "platform/drawing/TruncToInt.h"
#include "PairedRuns.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr double Scale = 23.0;

// flat: one colour per picture, for comparing the two sides (a detailed
// picture scaled by either side differs where a pixel lands half a source
// pixel over).
std::unique_ptr<TBitmap> Picture(int w, int h, int seed, bool flat)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           flat ? qRgb(seed * 23 & 255, 200 - seed * 9, 40 + seed * 17)
                                : qRgb((x * 7 + seed * 31) & 255, (y * 5 + seed * 17) & 255, (x ^ y) & 255));
    // White corners become the transparent colour of the cliparts.
    for (int y = h - h / 4; y < h; ++y)
        for (int x = 0; x < w / 4; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(image);
    return bitmap;
}

// Maps a face of the template, at the bench's scale, onto the whole image.
TDeviceContext& MapFace(TCanvas& canvas, const TTemplate& face, const QImage& image)
{
    TDeviceContext& dc = *canvas.Handle();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExtEx(int(face.GetWidth() * Scale), int(face.GetHeight() * Scale));
    dc.SetViewportExtEx(image.width(), image.height());
    return dc;
}

// One piece of text as the device context draws it: logical position,
// angle in tenths of a degree, font.
struct TTextRun {
    QFont Font;
    double Ascent = 0;
    int X = 0, Y = 0;
    double Escapement = 0;
    QString Text;
};

struct TBusyFace {
    TTemplateCD Template;
    TBackgroundObject Background;
    std::vector<std::unique_ptr<TClipartObject>> Cliparts;
    std::vector<std::unique_ptr<TTextObject>> Texts;

    explicit TBusyFace(bool flatPictures = false)
    {
        Background.SetBitmap(Picture(1200, 1200, 0, flatPictures).get());
        Template.FitObject(Background);
        for (int i = 0; i < 10; ++i) {
            auto clip = std::make_unique<TClipartObject>();
            clip->SetBitmap(Picture(300, 200, i + 1, flatPictures).get());
            clip->PlaceOnTemplate(&Template);
            clip->SetLeft(10 + i * 9);
            clip->SetRight(clip->GetLeft() + 25);
            Cliparts.push_back(std::move(clip));
        }
        for (int i = 0; i < 20; ++i) {
            auto text = std::make_unique<TTextObject>();
            text->Lines().Add("Track " + std::to_string(i + 1) + " - a song title");
            text->SetLeft(30);
            text->SetTop(30 + i * 3.5);
            text->SetFontHeight(-11);
            text->SetRotation(i % 4 == 0 ? 300 : 0);
            text->SetAlignment(i % 3 == 0 ? taCenter : taLeftJustify);
            Texts.push_back(std::move(text));
        }
        for (int i = 0; i < 4; ++i) {
            auto text = std::make_unique<TTextObject>();
            text->SetCircleText(true);
            text->Lines().Add("Circular text number " + std::to_string(i + 1));
            text->Lines().Add("with a second line");
            text->SetCircleTextStartAngle(i * 1.57);
            text->SetCircleTextOutward(i % 2 == 1);
            text->SetLeft(5);
            text->SetTop(5);
            text->SetRight(123);
            text->SetBottom(123);
            Texts.push_back(std::move(text));
        }
    }

    void Draw(QImage& image)
    {
        TCanvas canvas(&image);
        TDeviceContext& dc = MapFace(canvas, Template, image);
        Template.SetClipRegion(canvas, TMmPoint(0, 0), Scale);
        Background.Draw(canvas, false, TMmPoint(0, 0), Scale);
        for (auto& c : Cliparts)
            c->Draw(canvas, false, TMmPoint(0, 0), Scale);
        for (auto& t : Texts)
            t->Draw(canvas, false, TMmPoint(0, 0), Scale);
        Template.ResetClipRegion(canvas);
        dc.SetMapMode(MM_TEXT);
    }

    // What the plain side needs, worked out once for an image of this size:
    // the clip region, the mapping, the transparent cliparts and the places
    // of the texts.
    QRegion Clip;
    QTransform Mapping;
    std::vector<QImage> Pictures;
    std::vector<QRect> PictureRects;
    std::vector<TTextRun> Runs;

    void PreparePlain(QImage& image)
    {
        TCanvas canvas(&image);
        TDeviceContext& dc = MapFace(canvas, Template, image);
        Mapping = dc.MappingTransform();
        Template.SetClipRegion(canvas, TMmPoint(0, 0), Scale);
        Clip = dc.ClipRegion();
        Template.ResetClipRegion(canvas);
        auto rect = [](TGraphicObject& o) {
            return QRect(QPoint(TruncToInt(o.GetLeft() * Scale), TruncToInt(o.GetTop() * Scale)),
                         QPoint(TruncToInt(o.GetRight() * Scale) - 1, TruncToInt(o.GetBottom() * Scale) - 1));
        };
        Pictures = {Background.GetBitmap()->Image()};
        PictureRects = {rect(Background)};
        for (auto& c : Cliparts) {
            QImage masked = c->GetBitmap()->Image().convertToFormat(QImage::Format_ARGB32);
            const QRgb key = masked.pixel(0, masked.height() - 1);
            for (int y = 0; y < masked.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
                for (int x = 0; x < masked.width(); ++x)
                    if (line[x] == key)
                        line[x] = 0;
            }
            Pictures.push_back(masked);
            PictureRects.push_back(rect(*c));
        }
        Runs.clear();
        auto addRun = [&](const HFONT& font, int x, int y, const AnsiString& text) {
            TTextRun run;
            run.Font = LogFontToQFont(*font);
            run.Ascent = QFontMetricsF(run.Font).ascent();
            run.X = x;
            run.Y = y;
            run.Escapement = font->Escapement;
            run.Text = QString::fromLatin1(text.c_str());
            Runs.push_back(run);
        };
        for (auto& t : Texts) {
            const HFONT font = t->CreateFontHandle(Scale, t->GetRotation());
            const HFONT previous = dc.SelectObject(font);
            TDCMeasurer measurer(dc);
            if (!t->GetCircleText()) {
                if (t->GetAlignment() != taLeftJustify)
                    t->UpdateExtentWith(measurer, Scale);
                const TTextObject::TStraightLayout layout = t->LayoutStraightText(measurer, Scale);
                for (int i = 0; i < t->Lines().Count(); ++i)
                    addRun(font, TruncToInt(layout.Anchors[size_t(i)].X), TruncToInt(layout.Anchors[size_t(i)].Y),
                           t->Lines().Strings(i));
            } else {
                TCircleTextLayout::TParams params;
                params.Box = MmRect(t->GetLeft(), t->GetTop(), t->GetRight(), t->GetBottom());
                params.Scale = Scale;
                params.StartAngle = t->GetCircleTextStartAngle();
                params.Alignment = t->GetAlignment();
                params.Outward = t->GetCircleTextOutward();
                std::vector<AnsiString> lines;
                for (int i = 0; i < t->Lines().Count(); ++i)
                    lines.push_back(t->Lines().Strings(i));
                for (const TCircleLine& line :
                     TCircleTextLayout::Layout(measurer, lines, params, TCircleTextLayout::TPass::Draw))
                    for (const TCircleChar& ch : line.Chars)
                        addRun(t->CreateFontHandle(Scale, ch.Escapement), TruncToInt(ch.Anchor.X),
                               TruncToInt(ch.Anchor.Y), AnsiString(1, char(ch.Ch)));
            }
            dc.SelectObject(previous);
        }
        dc.SetMapMode(MM_TEXT);
    }

    // The same pictures and texts with plain QPainter calls (PreparePlain
    // first, for an image of the same size).
    void DrawPlain(QImage& image)
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setClipRegion(Clip);
        p.setTransform(Mapping);
        for (size_t i = 0; i < Pictures.size(); ++i)
            p.drawImage(PictureRects[i], Pictures[i]);
        p.setPen(Qt::black);
        for (const TTextRun& run : Runs) {
            p.setTransform(Mapping);
            p.translate(run.X, run.Y);
            p.rotate(-run.Escapement / 10.0);
            p.setFont(run.Font);
            p.drawText(QPointF(0, run.Ascent), run.Text);
        }
    }
};

void DrawBusyFace(benchmark::State& state)
{
    TBusyFace face;
    const int pixels = int(state.range(0));
    QImage image(pixels, pixels, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        face.Draw(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void DrawPlainQPainter(benchmark::State& state)
{
    TBusyFace face;
    const int pixels = int(state.range(0));
    QImage image(pixels, pixels, QImage::Format_RGB32);
    face.PreparePlain(image);
    for (auto _ : state) {
        image.fill(Qt::white);
        face.DrawPlain(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// One line of n characters at the size a 11 point text has at 600 dpi,
// through text output and as one plain drawText: the time per character
// shows whether the cost grows faster than the line.
void TextLine(benchmark::State& state, bool plain)
{
    const int n = int(state.range(0));
    QImage image(n * 60 + 100, 160, QImage::Format_RGB32);
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "Track song title "[i % 17];
    TLogFont logFont;
    logFont.Height = -90;
    logFont.FaceName = "Arial";
    QFont font = LogFontToQFont(logFont);
    for (auto _ : state) {
        image.fill(Qt::white);
        if (plain) {
            QPainter p(&image);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            p.setFont(font);
            p.drawText(QPointF(0, 20 + QFontMetricsF(font).ascent()), QString::fromStdString(text));
        } else {
            TDeviceContext dc(&image);
            dc.SelectObject(CreateFontIndirect(logFont));
            dc.TextOut(0, 20, text);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["chars/s"] = benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
}
void TextOutLine(benchmark::State& state)
{
    TextLine(state, false);
}
void PlainDrawTextLine(benchmark::State& state)
{
    TextLine(state, true);
}

// Both sides drawn on images of pixels x pixels, with pictures of one
// colour each: the number of pixels whose colours differ by more than a
// faint edge does.
int DifferingPixels(int pixels, const char* artefact)
{
    TBusyFace face(true);
    QImage ours(pixels, pixels, QImage::Format_RGB32), plain(pixels, pixels, QImage::Format_RGB32);
    ours.fill(Qt::white);
    plain.fill(Qt::white);
    face.PreparePlain(plain);
    face.Draw(ours);
    face.DrawPlain(plain);
    int differing = 0;
    for (int y = 0; y < pixels; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        for (int x = 0; x < pixels; ++x)
            if (std::abs(qRed(a[x]) - qRed(b[x])) > 96 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 96 ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > 96)
                ++differing;
    }
    if (artefact) {
        ours.save(QStringLiteral("%1-face.png").arg(QString::fromLatin1(artefact)));
        plain.save(QStringLiteral("%1-plain.png").arg(QString::fromLatin1(artefact)));
    }
    return differing;
}

// Pairs of a busy face and its plain QPainter baseline at 600 dpi, in
// alternating order.
void PrintSummary()
{
    TBusyFace face;
    QImage image(3024, 3024, QImage::Format_RGB32);
    face.PreparePlain(image);
    auto ours = [&] {
        image.fill(Qt::white);
        face.Draw(image);
    };
    auto plain = [&] {
        image.fill(Qt::white);
        face.DrawPlain(image);
    };
    TPairedRuns::Measure(ours, plain, 9).Print("busy face at 600 dpi", "plain QPainter", 1.5);
}

// A text pasted from another program: 200,000 lines on the 128 mm face in
// the editor's view (600 pixels), drawn as the view repaints it. Beside it
// the same text cut to the lines that show (the same glyphs on the view) and
// a one-line text. The first repaint also measures every line once; later
// repaints reuse the measures while the lines and the font stay.
struct TLongTextFace {
    TTemplateCD Template;
    TTextObject Text;

    explicit TLongTextFace(int lines)
    {
        char line[64];
        for (int i = 0; i < lines; ++i) {
            std::snprintf(line, sizeof line, "Track %06d - a pasted song title", i + 1);
            Text.Lines().Add(line);
        }
        Text.SetLeft(30);
        Text.SetTop(30);
    }

    // Draws on the view's image; returns the lines text output drew.
    long long Draw(QImage& image)
    {
        image.fill(Qt::white);
        TCanvas canvas(&image);
        TDeviceContext& dc = MapFace(canvas, Template, image);
        Template.SetClipRegion(canvas, TMmPoint(0, 0), Scale);
        Text.Draw(canvas, false, TMmPoint(0, 0), Scale);
        Template.ResetClipRegion(canvas);
        return dc.TextCounts().Lines;
    }
};

void PrintLongTextSummary()
{
    QImage image(600, 600, QImage::Format_RGB32);
    TLongTextFace longText(200000);
    const auto first = std::chrono::steady_clock::now();
    const long long shown = longText.Draw(image);
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    TLongTextFace visible{int(shown)};
    TLongTextFace oneLine(1);
    const QImage longPixels = image.copy();
    visible.Draw(image);
    std::printf(
        "200,000-line text: first repaint (measures every line) %.1f ms; %lld lines show; "
        "same pixels as the text cut to them: %s\n",
        firstMs, shown, image == longPixels ? "yes" : "NO");
    TPairedRuns::Measure([&] { longText.Draw(image); }, [&] { visible.Draw(image); }, 15)
        .Print("one repaint of the 200,000-line text", "the text cut to its visible lines", 1.5);
    const TPairedRuns r = TPairedRuns::Measure([&] { longText.Draw(image); }, [&] { oneLine.Draw(image); }, 15);
    std::printf(
        "one repaint of the 200,000-line text %.1f ms, a one-line text %.1f ms (medians of %d pairs; "
        "aim: under 50 ms)\n",
        r.WorkMedian * 1e3, r.BaselineMedian * 1e3, r.Pairs);
}

}  // namespace

// The editor's view and a 600 dpi print of the 128 mm face.
BENCHMARK(DrawBusyFace)->Arg(600)->Arg(3024)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawPlainQPainter)->Arg(600)->Arg(3024)->Unit(benchmark::kMillisecond);
BENCHMARK(TextOutLine)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainDrawTextLine)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The two sides must draw the same picture.
    const char* artefact = std::getenv("TAVRUNE_BUSY_FACE_PNG");
    for (int pixels : {600, 3024}) {
        const int differing = DifferingPixels(pixels, pixels == 600 ? artefact : nullptr);
        std::printf("busy face and plain side at %d x %d: %d pixels differ\n", pixels, pixels, differing);
        if (differing > pixels / 10) {
            std::fprintf(stderr, "the plain side draws a different picture: not timed\n");
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    PrintLongTextSummary();
    benchmark::Shutdown();
    return 0;
}
