// Importing a camera-sized photo: a 6000 x 4000 JPEG at quality 90 with
// fine detail everywhere (grain over textures over soft shapes, as a
// photo has), made once as a file. The import goes through the picture
// tools as a double click in the picture browser does, as the face's
// background and as a new clipart, and is timed until the label view has
// painted the picture. Beside it, in pairs, the raw work: the same file
// read and decoded by libjpeg-turbo into a 32-bit picture. Both sides let
// go of the picture of their run before as they make the new one (an
// import replaces the background; the clipart of the run before is
// deleted untimed). The aim: a median ratio of at most 1.3.
//   PictureImportBench [pairs]
#include "app/DesignerPage.h"
#include "app/MainForm.h"
#include "app/PictureTools.h"
#include "components/LabelView.h"
#include "model/ClipartObject.h"
#include "model/DataModule.h"
#include "model/Model.h"
#include "platform/application/DialogService.h"
#include "app/ProgramFolder.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/files/MemorySettingsStore.h"
#include "platform/streams/Stream.h"
#include "BenchForm.h"
#include "BenchSmoke.h"
#include "PairedRuns.h"
#include "RawJpeg.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

// A photo-like picture: soft shapes of light and colour, textures of a few
// pixels across, and grain on every pixel.
QImage Photo(int width, int height)
{
    std::mt19937 random(20240611);
    // Lattices of random values, smoothly interpolated: shapes every 256
    // pixels, texture every 6.
    struct TLattice {
        int Step, Columns;
        std::vector<float> Values;
        TLattice(int step, int width, int height, std::mt19937& random)
            : Step(step), Columns(width / step + 2), Values(size_t(Columns) * size_t(height / step + 2))
        {
            for (float& v : Values)
                v = float(random() % 1000) / 1000.0f;
        }
        float At(int x, int y) const
        {
            const int cx = x / Step, cy = y / Step;
            const float fx = float(x % Step) / float(Step), fy = float(y % Step) / float(Step);
            const float* row = &Values[size_t(cy) * size_t(Columns)];
            const float* next = row + Columns;
            const float top = row[cx] + (row[cx + 1] - row[cx]) * fx;
            const float bottom = next[cx] + (next[cx + 1] - next[cx]) * fx;
            return top + (bottom - top) * fy;
        }
    };
    const TLattice shapes[3] = {
        {256, width, height, random}, {256, width, height, random}, {256, width, height, random}};
    const TLattice texture(6, width, height, random);
    QImage image(width, height, QImage::Format_RGB32);
    uint32_t grain = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float t = texture.At(x, y) * 70.0f;
            grain = grain * 1664525u + 1013904223u;
            const int g = int(grain >> 27) - 16;
            auto channel = [&](int c) {
                const int v = int(shapes[c].At(x, y) * 170.0f + t) + g;
                return v < 0 ? 0 : v > 255 ? 255 : v;
            };
            line[x] = qRgb(channel(0), channel(1), channel(2));
        }
    }
    return image;
}

std::vector<uint8_t> ReadFile(const QString& path)
{
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!file)
        std::abort();
    std::fseek(file, 0, SEEK_END);
    std::vector<uint8_t> bytes(size_t(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        std::abort();
    std::fclose(file);
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool smoke = BenchSmoke();
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : BenchCount(9);
    const int width = smoke ? 600 : 6000, height = smoke ? 400 : 4000;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    {
        const std::vector<uint8_t> jpeg = TJpegCodec::Encode(Photo(width, height));
        TMemoryStream(jpeg).SaveToFile(PathToAnsi(file));
        std::printf("photo: %d x %d, %.1f MB of JPEG, %.1f MB decoded\n", width, height, double(jpeg.size()) / 1e6,
                    double(width) * height * 4 / 1e6);
    }

    auto dmod = std::make_unique<TDMod>(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_ENGLISH);
    TScriptedDialogService dialogs;
    SetDialogService(&dialogs);
    auto form = MakeBenchForm(dir.path());
    form->resize(1200, 900);
    form->show();
    QCoreApplication::processEvents();
    TLabelView* view = form->Designer().LabelView;
    TPictureTools& tools = form->PictureTools();
    const AnsiString name = PathToAnsi(file);

    QImage held;  // the raw side's picture of the run before
    const auto raw = [&] {
        const std::vector<uint8_t> bytes = ReadFile(file);
        held = RawJpegDecode(bytes);
    };
    const auto background = [&] {
        if (!tools.LoadBackgroundImage(name))
            std::abort();
        view->repaint();
    };
    const auto clipart = [&] {
        if (!tools.AddClipartImage(name))
            std::abort();
        view->repaint();
    };
    const auto deleteClipart = [&] {
        TModel* face = form->CurrentModel();
        while (face->GetClipartCount() > 0)
            tools.DeleteClipartObject(face->GetClipart(0));
        view->repaint();
    };

    TPairedRuns::Measure(background, raw, pairs).Print("background import", "read and libjpeg-turbo decode", 1.3);
    TPairedRuns::Measure(clipart, raw, pairs, deleteClipart)
        .Print("clipart import", "read and libjpeg-turbo decode", 1.3);

    form.reset();
    SetDialogService(nullptr);
    return 0;
}
