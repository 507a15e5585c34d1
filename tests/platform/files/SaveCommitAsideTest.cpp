// A file's atomic save can be stopped, from another thread, between the
// blocks of its write: the file that was there stays, and no new file is
// left beside it. Once the last byte is written the save only finishes: a
// stop asked during the flush or the rename is too late, and the commit
// tells the one who asked.
#include "platform/application/AsideWork.h"
#include "platform/files/FileNames.h"
#include "platform/files/SaveCommit.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(SaveCommit, AStopBeforeTheLastByteKeepsTheFormerFileAndOneAfterItComesTooLate)
{
    enum class TAsk { Token, Commit };
    struct Row {
        const char* name;
        TSaveStep step;
        int block;  // the block of the write in which the stop is asked
        TAsk ask;
        bool stops;
    };
    const Row rows[] = {
        {"token before the first block", TSaveStep::Write, 1, TAsk::Token, true},
        {"token between blocks", TSaveStep::Write, 3, TAsk::Token, true},
        {"commit between blocks", TSaveStep::Write, 2, TAsk::Commit, true},
        {"commit before the last block", TSaveStep::Write, 4, TAsk::Commit, true},
        {"token in the flush", TSaveStep::Flush, 0, TAsk::Token, false},
        {"commit in the flush", TSaveStep::Flush, 0, TAsk::Commit, false},
        {"commit in the rename", TSaveStep::Rename, 0, TAsk::Commit, false},
    };
    // Three blocks and a bit: four blocks.
    const std::vector<char> bytes(3 * (1 << 20) + 5, 'n');
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("design.tvd"));
        SaveFileAtomically(path.toStdString(), "former", 6);
        std::stop_source stop;
        TSaveCommit commit;
        // The writer waits in the step until this thread has asked its stop.
        std::mutex mutex;
        std::condition_variable wake;
        bool held = false, asked = false;
        int blocks = 0;
        SaveStepHook = [&](TSaveStep step) {
            if (step == TSaveStep::Write)
                ++blocks;
            if (step != r.step || (step == TSaveStep::Write && blocks != r.block))
                return;
            std::unique_lock<std::mutex> lock(mutex);
            held = true;
            wake.notify_all();
            wake.wait(lock, [&] { return asked; });
        };
        bool stopped = false;
        std::thread writer([&] {
            try {
                SaveFileAtomically(path.toStdString(), bytes.data(), bytes.size(), stop.get_token(), &commit);
            } catch (const TWorkStopped&) {
                stopped = true;
            }
        });
        bool stopTaken = true;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return held; });
            if (r.ask == TAsk::Token)
                stop.request_stop();
            else
                stopTaken = commit.Stop();
            asked = true;
        }
        wake.notify_all();
        writer.join();
        SaveStepHook = nullptr;

        EXPECT_EQ(stopped, r.stops);
        EXPECT_EQ(blocks, r.stops ? r.block : 4);
        if (r.ask == TAsk::Commit) {
            EXPECT_EQ(stopTaken, r.stops);
        }
        EXPECT_EQ(commit.Finishing(), !r.stops);
        EXPECT_EQ(FileBytes(path).size(), r.stops ? 6 : qsizetype(bytes.size()));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("design.tvd")});
    }
}

// Whoever comes first decides: a stopped commit cannot finish, a finishing
// one cannot be stopped, and asking again gives the same answer.
TEST(SaveCommit, TheFirstOfStopAndFinishDecides)
{
    TSaveCommit stopped;
    EXPECT_TRUE(stopped.Stop());
    EXPECT_FALSE(stopped.Finish());
    EXPECT_TRUE(stopped.Stop());
    EXPECT_TRUE(stopped.Stopped());
    EXPECT_FALSE(stopped.Finishing());

    TSaveCommit finishing;
    EXPECT_TRUE(finishing.Finish());
    EXPECT_FALSE(finishing.Stop());
    EXPECT_TRUE(finishing.Finish());
    EXPECT_TRUE(finishing.Finishing());
    EXPECT_FALSE(finishing.Stopped());
}
