// How a file failure is worded: what failed and why, through the
// translation in force for the reasons a file operation meets, and as the
// C library words any other.
#include "platform/files/FileError.h"
#include "platform/text/Translator.h"
#include <cerrno>
#include <cctype>
#include <cstring>
#include <gtest/gtest.h>

TEST(FileError, KnownReasonsFollowTheTranslationOthersTheCLibrary)
{
    const TScopedTranslator upper([](const AnsiString& text) {
        AnsiString shouted = text;
        for (char& c : shouted)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return shouted;
    });
    const struct {
        int error;
        const char* shown;
    } cases[] = {
        {EACCES, "PERMISSION DENIED."},        {EPERM, "OPERATION NOT PERMITTED."},
        {EROFS, "READ-ONLY FILE SYSTEM."},     {ENOSPC, "NO SPACE LEFT ON DEVICE."},
        {EDQUOT, "DISK QUOTA EXCEEDED."},      {ENOENT, "NO SUCH FILE OR DIRECTORY."},
        {ENOTDIR, "NOT A DIRECTORY."},         {EISDIR, "IS A DIRECTORY."},
        {ENAMETOOLONG, "FILE NAME TOO LONG."}, {EEXIST, "FILE EXISTS."},
        {EIO, "INPUT/OUTPUT ERROR."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemErrorText(c.error), QString::fromLatin1(c.shown)) << c.error;
    // Any other reason is the C library's, with a full stop; none is empty.
    EXPECT_EQ(SystemErrorText(EBUSY), QString::fromLocal8Bit(std::strerror(EBUSY)) + QLatin1Char('.'));
    EXPECT_EQ(SystemErrorKey(EBUSY), nullptr);
    EXPECT_TRUE(SystemErrorText(0).isEmpty());

    // The whole message: what failed, the path, the reason; each failure
    // keeps its own words in the message for logs.
    const EFileError error(TFileFailure::CreateFolder, "/data/Backgrounds", EROFS);
    EXPECT_EQ(error.Message, "Cannot create folder /data/Backgrounds");
    EXPECT_EQ(FileErrorText(error),
              QStringLiteral("CAN NOT CREATE FOLDER:\n/data/Backgrounds\nREAD-ONLY FILE SYSTEM."));
    EXPECT_EQ(EFileError(TFileFailure::Write, "x", 0).Message, "Cannot write file x");
    EXPECT_STREQ(FileFailureKey(TFileFailure::Open), "Can not open file:");
}
