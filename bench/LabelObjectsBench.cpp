// Drawing a busy disc face: a background picture, ten transparent cliparts,
// twenty straight texts and four circular texts, at the face's logical
// scale of 23 units per millimetre mapped onto the device. Two devices: the
// editor's view (a 600 x 600 pixel face) and a print band at 600 dpi
// (128 mm = 3024 pixels). The time per iteration is the time per frame.
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/TemplateCD.h"
#include "model/TextObject.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DeviceContext.h"

#include <QApplication>
#include <QImage>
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

} // namespace

// The editor's view and a 600 dpi print of the 128 mm face.
BENCHMARK(DrawBusyFace)->Arg(600)->Arg(3024)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
