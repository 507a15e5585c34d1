/*
 * Gives each process one scratch path, fixed by the first call's targetName, and writes every
 * input over it, so the exit handler can ask for the path with nullptr.
 */
#include "fuzz/ScratchFile.h"
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

const std::string& ScratchFile(const char* targetName)
{
    static const std::string path = [targetName] {
        const char* dir = std::getenv("TMPDIR");
        std::atexit([] { std::remove(ScratchFile(nullptr).c_str()); });
        return std::string(dir && *dir ? dir : "/tmp") + "/" + targetName + "-" + std::to_string(getpid()) + ".tvd";
    }();
    return path;
}

bool WriteScratch(const char* targetName, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(ScratchFile(targetName).c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
