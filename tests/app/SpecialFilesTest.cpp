// FIFOs, sockets, devices and broken links named like pictures or designs:
// the browsers list no tile for them, and every road that reads a picture
// or a design refuses them at once instead of waiting on them.
#include "app/DesignBrowser.h"
#include "app/FolderFiles.h"
#include "app/PictureBrowser.h"
#include "components/DesignsThumbNailLoader.h"
#include "components/ThumbNailLoader.h"
#include "model/DesignFile.h"
#include "model/FileBlock.h"
#include "platform/pictures/Bitmap.h"
#include "platform/Exception.h"
#include "platform/files/FileNames.h"
#include "platform/pictures/PixelGraphic.h"
#include "platform/streams/Stream.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // Folder ends in a slash so that Path can append a bare name; encodeName gives the path in
        // the file system's own byte form, which the readers under test take as an AnsiString.
        Folder = QFile::encodeName(Dir.path()).toStdString() + "/";
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(qRgb(1, 2, 3));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The picture is encoded into memory first and then written out, so real.png holds a whole
        // 8 by 8 PNG that every reader can decode.
        QImageWriter(&buffer, "png").write(image);
        QFile f(Dir.filePath("real.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(buffer.data());
        f.close();
        // The link target is relative, so link.png resolves to real.png in the same folder;
        // anything that follows links sees a regular file, and the browser test expects it listed.
        ASSERT_EQ(symlink("real.png", Path("link.png").c_str()), 0);
        // A FIFO opened for reading blocks until a writer appears, so a reader that opens one
        // without checking its kind first would hang here.
        for (const char* fifo : {"fifo.png", "fifo.jpg", "fifo.bmp", "fifo.tvd"})
            ASSERT_EQ(mkfifo(Path(fifo).c_str(), 0600), 0);
        ASSERT_EQ(symlink("/nowhere/at/all.png", Path("broken.png").c_str()), 0);
        // A link to a character device: it opens and reads without error but never ends.
        ASSERT_EQ(symlink("/dev/zero", Path("device.png").c_str()), 0);
        // A link to a FIFO checks that the readers judge what a link points to, not only the link
        // itself.
        ASSERT_EQ(symlink("fifo.png", Path("tofifo.png").c_str()), 0);
        Socket = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(Socket, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const AnsiString socketPath = Path("socket.png");
        // sun_path must also hold the terminating zero; the address is zero-initialised, so
        // copying the name's bytes alone leaves it terminated.
        ASSERT_LT(socketPath.size(), sizeof address.sun_path);
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        // Binding creates the socket file at the path, so the folder holds a socket named like a
        // picture for as long as Socket is open.
        ASSERT_EQ(bind(Socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.png"));
        // A read that waits would hang the test: it is ended instead.
        alarm(30);
    }
    void TearDown() override
    {
        // Cancels the pending alarm so it cannot fire during a later test.
        alarm(0);
        // Socket stays -1 when SetUp stopped before creating it.
        if (Socket >= 0)
            close(Socket);
    }
    AnsiString Path(const char* name) const { return Folder + name; }

    QTemporaryDir Dir;
    AnsiString Folder;
    int Socket = -1;
};

TEST_F(SpecialFiles, BrowsersListOnlyRegularFiles)
{
    // Of the picture-named entries only the regular file and the link to it qualify; the FIFOs,
    // tofifo.png, broken.png, device.png, socket.png and folder.png must all be left out.
    const std::vector<AnsiString> pictures =
        ListFolderFiles(Folder, [](const AnsiString& name) { return TPictureBrowser::IsImageFile(name); });
    EXPECT_EQ(pictures, (std::vector<AnsiString>{Path("link.png"), Path("real.png")}));
    // fifo.tvd is the only entry with the design extension, so an empty list and a false
    // FolderHasFile both show that a FIFO is not counted as a design.
    EXPECT_TRUE(ListFolderFiles(Folder, [](const AnsiString& name) { return LowerFileExt(name) == ".tvd"; }).empty());
    EXPECT_FALSE(FolderHasFile(Folder, [](const AnsiString& name) { return LowerFileExt(name) == ".tvd"; }));
}

TEST_F(SpecialFiles, EveryReaderRefusesThemAtOnce)
{
    TThumbNailLoader thumbnails;
    thumbnails.SetWidth(80);
    thumbnails.SetHeight(60);
    TDesignsThumbNailLoader designs;
    designs.SetWidth(80);
    designs.SetHeight(60);
    // Each name stands for one kind of special file, covering FIFOs under every picture and design
    // extension, a link to a FIFO, a socket, a broken link, a link to a device and a folder.
    for (const char* name : {"fifo.png", "fifo.jpg", "fifo.bmp", "fifo.tvd", "tofifo.png", "socket.png", "broken.png",
                             "device.png", "folder.png"}) {
        SCOPED_TRACE(name);
        const AnsiString file = Path(name);
        TPixelGraphic graphic;
        EXPECT_THROW(graphic.LoadFromFile(file), Exception);
        // The readers themselves, also without the loader's check before.
        EXPECT_EQ(thumbnails.Load(file), nullptr);
        EXPECT_EQ(thumbnails.LoadFromBitmap(file), nullptr);
        EXPECT_EQ(thumbnails.LoadFromJPEG(file), nullptr);
        EXPECT_EQ(thumbnails.LoadFromPixelGraphic(file), nullptr);
        EXPECT_EQ(designs.Load(file), nullptr);
        TBitmap bitmap;
        EXPECT_THROW(bitmap.LoadFromFile(file), Exception);
        TMemoryStream memory;
        EXPECT_THROW(memory.LoadFromFile(file), Exception);
        EXPECT_THROW(TFileStream(file, TFileMode::fmOpenReadWrite), Exception);
        char block[4];
        // This reader signals refusal by returning false rather than by throwing.
        EXPECT_FALSE(ReadFileBlock(file, block, 4, 0));
        EXPECT_THROW(TDesignFile::Open(file), Exception);
        QFile qfile;
        EXPECT_FALSE(OpenFileForReading(file, qfile));
    }
    // The regular file beside them reads.
    TPixelGraphic graphic;
    // The link to the regular file still loads, so the refusal depends on the kind of file
    // reached, not on whether the path is a link.
    EXPECT_NO_THROW(graphic.LoadFromFile(Path("link.png")));
    EXPECT_NE(thumbnails.Load(Path("real.png")), nullptr);
}

}  // namespace
