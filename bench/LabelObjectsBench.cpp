// Drawing a busy disc face: a background picture, ten transparent cliparts,
// twenty straight texts and four circular texts, at the face's logical
// scale of 23 units per millimetre mapped onto the device. Two devices: the
// editor's view (a 600 x 600 pixel face) and a print band at 600 dpi
// (128 mm = 3024 pixels). The time per iteration is the time per frame.
//
// The raw baseline draws the same pictures and texts with plain QPainter
// calls on the same image: one clip path for the disc, the pictures as
// scaled images, every straight line with one drawText and every circular
// character with one turned drawText, in the same fonts at the same sizes.
// After the benchmarks a summary times the face and the baseline at 600 dpi
// in pairs and reports the ratios of the pairs (the aim: a median of at
// most 1.5), and a 200,000-line text is timed beside the same text cut to
// its visible lines and beside a one-line text.
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/TemplateCD.h"
#include "model/TextObject.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DeviceContext.h"
#include "platform/Font.h"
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
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr double Scale = 23.0;

std::unique_ptr<TBitmap> Picture(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed * 31) & 255, (y * 5 + seed * 17) & 255, (x ^ y) & 255));
    // White corners become the transparent colour of the cliparts.
    for (int y = h - h / 4; y < h; ++y)
        for (int x = 0; x < w / 4; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(image);
    return bitmap;
}

struct TBusyFace {
    TTemplateCD Template;
    TBackgroundObject Background;
    std::vector<std::unique_ptr<TClipartObject>> Cliparts;
    std::vector<std::unique_ptr<TTextObject>> Texts;

    TBusyFace()
    {
        Background.SetBitmap(Picture(1200, 1200, 0).get());
        Template.FitObject(Background);
        for (int i = 0; i < 10; ++i) {
            auto clip = std::make_unique<TClipartObject>();
            clip->SetBitmap(Picture(300, 200, i + 1).get());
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
        TDeviceContext& dc = *canvas.Handle();
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExtEx(int(Template.GetWidth() * Scale), int(Template.GetHeight() * Scale));
        dc.SetViewportExtEx(image.width(), image.height());
        Template.SetClipRegion(canvas, TMmPoint(0, 0), Scale);
        Background.Draw(canvas, false, TMmPoint(0, 0), Scale);
        for (auto& c : Cliparts)
            c->Draw(canvas, false, TMmPoint(0, 0), Scale);
        for (auto& t : Texts)
            t->Draw(canvas, false, TMmPoint(0, 0), Scale);
        Template.ResetClipRegion(canvas);
        Template.DrawGuides(canvas, TMmPoint(0, 0), Scale);
        dc.SetMapMode(MM_TEXT);
    }

    // The same pictures and texts with plain QPainter calls.
    void DrawPlain(QImage& image)
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // Millimetres onto the image.
        p.scale(image.width() / Template.GetWidth(), image.height() / Template.GetHeight());
        const double r = Template.GetOuterRadius() + Template.GetBleed();
        QPainterPath disc;
        disc.addEllipse(QPointF(r, r), r, r);
        p.setClipPath(disc);
        auto box = [](TGraphicObject& o) {
            return QRectF(o.GetLeft(), o.GetTop(), o.GetRight() - o.GetLeft(), o.GetBottom() - o.GetTop());
        };
        p.drawImage(box(Background), Background.GetBitmap()->Image());
        for (auto& c : Cliparts)
            p.drawImage(box(*c), c->GetBitmap()->Image());
        for (auto& t : Texts) {
            // The font's em height in millimetres, as the text object sizes it.
            const double em = std::abs(t->GetFontHeight()) * 25.1 / 72;
            QFont font(QString::fromStdString(t->GetFontName()));
            font.setPixelSize(std::max(1, int(em * Scale)));
            p.save();
            p.scale(1 / Scale, 1 / Scale);
            p.setFont(font);
            p.setPen(Qt::black);
            const QFontMetricsF fm(font);
            if (!t->GetCircleText()) {
                p.translate(t->GetLeft() * Scale, t->GetTop() * Scale);
                p.rotate(-t->GetRotation() / 10.0);
                for (int i = 0; i < t->Lines().Count(); ++i)
                    p.drawText(QPointF(0, fm.ascent() + i * fm.height()), QString::fromStdString(t->Lines().Strings(i)));
            } else {
                const QPointF centre(64 * Scale, 64 * Scale);
                for (int i = 0; i < t->Lines().Count(); ++i) {
                    const QString line = QString::fromStdString(t->Lines().Strings(i));
                    const double radius = (59 - i * fm.height() / Scale) * Scale - fm.height();
                    double angle = t->GetCircleTextStartAngle();
                    for (const QChar ch : line) {
                        p.save();
                        p.translate(centre);
                        p.rotate(-angle * 180 / 3.141592653589793);
                        p.translate(radius, 0);
                        p.rotate(90);
                        p.drawText(QPointF(0, 0), QString(ch));
                        p.restore();
                        angle += fm.horizontalAdvance(ch) / radius;
                    }
                }
            }
            p.restore();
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
void TextOutLine(benchmark::State& state) { TextLine(state, false); }
void PlainDrawTextLine(benchmark::State& state) { TextLine(state, true); }

// Pairs of a busy face and its plain QPainter baseline at 600 dpi, in
// alternating order.
void PrintSummary()
{
    TBusyFace face;
    QImage image(3024, 3024, QImage::Format_RGB32);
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
        TDeviceContext& dc = *canvas.Handle();
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExtEx(int(Template.GetWidth() * Scale), int(Template.GetHeight() * Scale));
        dc.SetViewportExtEx(image.width(), image.height());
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
    std::printf("200,000-line text: first repaint (measures every line) %.1f ms; %lld lines show; "
                "same pixels as the text cut to them: %s\n",
                firstMs, shown, image == longPixels ? "yes" : "NO");
    TPairedRuns::Measure([&] { longText.Draw(image); }, [&] { visible.Draw(image); }, 15)
        .Print("one repaint of the 200,000-line text", "the text cut to its visible lines", 1.5);
    const TPairedRuns r = TPairedRuns::Measure([&] { longText.Draw(image); }, [&] { oneLine.Draw(image); }, 15);
    std::printf("one repaint of the 200,000-line text %.1f ms, a one-line text %.1f ms (medians of %d pairs; "
                "aim: under 50 ms)\n",
                r.WorkMedian * 1e3, r.BaselineMedian * 1e3, r.Pairs);
}

} // namespace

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
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    PrintLongTextSummary();
    benchmark::Shutdown();
    return 0;
}
