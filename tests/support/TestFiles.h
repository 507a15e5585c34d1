#pragma once
// Files that tests write and name as the program does: by the bytes of
// their names.
#include "platform/AnsiString.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

// The path's name as the program holds it: its bytes in the file system's
// encoding.
AnsiString EncodedName(const QString& path);

// Writes bytes to path, failing the test if the file cannot be made.
void WriteBytes(const QString& path, const QByteArray& bytes);

// Whole mebibytes in bytes, for readable memory figures in messages.
inline int64_t MiB(int64_t bytes)
{
    return bytes >> 20;
}
