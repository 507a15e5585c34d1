#include "model/FileBlock.h"
#include "platform/files/FileNames.h"
#include <cstdio>
#include <cstring>
#include <unistd.h>

bool ReadFileBlock(const AnsiString& fileName, void* buffer, int64_t count, int64_t offset, int64_t* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    // Whatever is not read stays zero, never what the caller had there.
    if (buffer && count > 0)
        std::memset(buffer, 0, size_t(count));
    // Only a regular file is read; a FIFO or device is refused at once.
    const int fd = OpenRegularFile(fileName);
    FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (fd >= 0 && !file)
        ::close(fd);
    int64_t read = 0;
    if (file) {
        if (count > 0 && offset >= 0 && fseeko(file, off_t(offset), SEEK_SET) == 0)
            read = int64_t(std::fread(buffer, 1, size_t(count), file));
        std::fclose(file);
    }
    if (bytesRead)
        *bytesRead = read;
    return count == 0 || read > 0;
}

int32_t GetLittleEndianInt(const uint8_t bytes[4])
{
    return int32_t(uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                   (uint32_t(bytes[3]) << 24));
}

void PutLittleEndianInt(uint8_t bytes[4], int32_t value)
{
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(v >> (8 * i));
}
