// The pictures a new installation starts with and the fold diagrams of the
// calibration sheet.
#include "app/FoldDiagrams.h"
#include "app/ProgramFolder.h"
#include "app/StarterPictures.h"
#include "components/ThumbNailLoader.h"
#include "platform/pictures/Bitmap.h"
#include "platform/Exception.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

TEST(StarterPictures, FillAFreshDataFolderOnceAndTheBrowsersShowThem)
{
    const QStringList backgrounds = StarterPictureNames("Backgrounds");
    const QStringList cliparts = StarterPictureNames("Cliparts");
    ASSERT_GE(backgrounds.size(), 6);
    ASSERT_GE(cliparts.size(), 6);

    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    EXPECT_EQ(InstallStarterPictures(PathToAnsi(data.path())), backgrounds.size() + cliparts.size());

    TThumbNailLoader loader;
    loader.SetWidth(80);
    loader.SetHeight(80);
    for (const auto& [folder, names] :
         {std::pair{QStringLiteral("Backgrounds"), backgrounds}, std::pair{QStringLiteral("Cliparts"), cliparts}}) {
        const QDir dir(QDir(data.path()).filePath(folder));
        EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name), names);
        for (const QString& name : names) {
            const QString path = dir.filePath(name);
            EXPECT_EQ(ReadAll(path), ReadAll(":/starterpictures/" + folder + "/" + name)) << name.toStdString();
            EXPECT_TRUE(QFileInfo(path).isWritable()) << name.toStdString();
            const QImage image(path);
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            if (folder == "Backgrounds") {
                // Square, the size of a CD face at a printable resolution.
                EXPECT_EQ(image.size(), QSize(600, 600)) << name.toStdString();
                EXPECT_TRUE(name.endsWith(".jpg"));
            } else {
                // The key colour (bottom-left pixel) is white, and the shape
                // is not: something is left when white is left out.
                EXPECT_EQ(image.pixelColor(0, image.height() - 1), QColor(Qt::white)) << name.toStdString();
                int shape = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        shape += image.pixelColor(x, y) != QColor(Qt::white);
                EXPECT_GT(shape, image.width() * image.height() / 8) << name.toStdString();
                EXPECT_FALSE(image.hasAlphaChannel());
            }
            // The browsers' thumbnail loader reads every one of them.
            auto thumbnail = loader.Load(path.toStdString());
            ASSERT_NE(thumbnail, nullptr) << name.toStdString();
            EXPECT_EQ(std::max(thumbnail->Width(), thumbnail->Height()), 80);
        }
    }

    // Second start: the folders hold pictures, nothing is copied; a picture
    // the user deleted stays deleted.
    QFile::remove(QDir(data.path()).filePath("Cliparts/" + cliparts[0]));
    EXPECT_EQ(InstallStarterPictures(PathToAnsi(data.path())), 0);
    EXPECT_FALSE(QFile::exists(QDir(data.path()).filePath("Cliparts/" + cliparts[0])));
}

TEST(StarterPictures, LeaveFoldersWithTheUsersFilesAlone)
{
    QTemporaryDir data;
    QDir(data.path()).mkpath("Backgrounds/own");  // a subfolder counts
    QDir(data.path()).mkpath("Cliparts");         // empty: filled
    EXPECT_EQ(InstallStarterPictures(PathToAnsi(data.path())), StarterPictureNames("Cliparts").size());
    EXPECT_EQ(QDir(data.path() + "/Backgrounds").entryList(QDir::Files).size(), 0);

    QTemporaryDir other;
    QFile mine(other.path() + "/Backgrounds/mine.bmp");
    QDir(other.path()).mkpath("Backgrounds");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    EXPECT_EQ(InstallStarterPictures(PathToAnsi(other.path())), StarterPictureNames("Cliparts").size());
    EXPECT_EQ(QDir(other.path() + "/Backgrounds").entryList(QDir::Files), QStringList{"mine.bmp"});
}

TEST(StarterPictures, AFolderThatCannotBeMadeIsAClearError)
{
    QTemporaryDir data;
    QFile blocker(data.path() + "/Cliparts");  // a file where the folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();
    try {
        InstallStarterPictures(PathToAnsi(data.path()));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("Cliparts"), std::string::npos) << e.Message;
    }
    EXPECT_THROW(InstallStarterPictures("/proc/no-such-data-folder"), Exception);
}

TEST(FoldDiagrams, HaveTheirSizesAndShowTheFolds)
{
    struct Case {
        const char* resource;
        QSize size;
        bool vertical;  // the fold line on the open sheet is vertical
        int foldAt;     // its column (vertical) or row (horizontal)
    };
    const Case cases[] = {{FoldDiagramImage1, QSize(248, 176), true, 63},
                          {FoldDiagramImage2, QSize(206, 149), false, 46}};
    for (const Case& c : cases) {
        const QImage image = LoadFoldDiagram(c.resource);
        EXPECT_EQ(image.size(), c.size) << c.resource;
        EXPECT_EQ(image.format(), QImage::Format_Indexed8) << c.resource;
        EXPECT_LE(image.colorCount(), 256);
        // A dashed line across the sheet: along the fold, black and white
        // alternate in runs.
        int black = 0, changes = 0;
        QColor previous;
        const int length = c.vertical ? image.height() : image.width();
        for (int i = 0; i < length; ++i) {
            const QColor colour = c.vertical ? image.pixelColor(c.foldAt, i) : image.pixelColor(i, c.foldAt);
            black += colour == QColor(Qt::black);
            changes += i > 0 && colour != previous;
            previous = colour;
        }
        EXPECT_GT(black, 20) << c.resource;
        EXPECT_GT(changes, 10) << c.resource;
        // The corners stay white paper.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
    }
    EXPECT_THROW(LoadFoldDiagram(":/folddiagrams/none.png"), Exception);
}
