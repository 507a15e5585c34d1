#pragma once
// Files that tests write and name as the program does: by the bytes of
// their names.
#include "platform/text/AnsiString.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// The path's name as the program holds it: its bytes in the file system's
// encoding.
AnsiString EncodedName(const QString& path);

// Writes bytes to path, failing the test if the file cannot be made.
void WriteBytes(const QString& path, const QByteArray& bytes);
void WriteBytes(const QString& path, const std::vector<uint8_t>& bytes);
// The same for a file named by the bytes of its name.
void WriteBytes(const AnsiString& fileName, const QByteArray& bytes);

// The bytes of a file; fails the test when it cannot be read.
std::vector<uint8_t> ReadBytes(const QString& path);

// Whole mebibytes in bytes, for readable memory figures in messages.
inline int64_t MiB(int64_t bytes)
{
    return bytes >> 20;
}
