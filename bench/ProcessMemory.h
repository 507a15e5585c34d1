#pragma once
// This process's memory figures, for benchmarks that measure peak memory
// apart from their timing.
#include <QByteArray>
#include <QFile>
#include <cstring>

// A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); -1 when it
// cannot be read.
inline long StatusKb(const char* field)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// Sets the peak resident size ("VmHWM:") back to the present one, so that
// what the process did before does not count.
inline void ResetPeak()
{
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
