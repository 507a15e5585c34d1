/*
 * Reads and writes whole files for tests, naming them by path or by the bytes of their names, and
 * reports failures through gtest.
 */
#include "support/TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

AnsiString EncodedName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper returns only from this helper; the calling test goes on unless it
    // checks for a fatal failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void WriteBytes(const QString& path, const std::vector<uint8_t>& bytes)
{
    WriteBytes(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

void WriteBytes(const AnsiString& fileName, const QByteArray& bytes)
{
    // The name bytes are decoded back into a path so that the QString overload does the writing.
    WriteBytes(QFile::decodeName(QByteArray::fromStdString(fileName)), bytes);
}

std::vector<uint8_t> ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // The failure is not fatal, and the empty vector it returns lets callers also test for
        // emptiness.
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    const QByteArray a = f.readAll();
    return std::vector<uint8_t>(a.begin(), a.end());
}
