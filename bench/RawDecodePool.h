#pragma once
// The raw side of the thumbnail benchmarks: JPEG files read with one open()
// and read() each and decoded at a scale with libjpeg called directly, on a
// number of threads, as the thumbnail worker's threads decode them. The
// threads are started, and each one's file and pixel buffers allocated and
// touched, before anything is timed; DecodeAll hands the files out and
// returns when the last one is decoded.
#include <jpeglib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TRawDecodePool {
public:
    // fileBytes and pixelBytes: the buffers each thread starts with (they
    // grow for a larger file or picture).
    TRawDecodePool(int threads, unsigned scaleDenom, size_t fileBytes = size_t(16) << 20,
                   size_t pixelBytes = size_t(4) << 20)
        : FScaleDenom(scaleDenom), FSlots(size_t(std::max(1, threads)))
    {
        for (TSlot& slot : FSlots) {
            slot.File.assign(fileBytes, 1);
            slot.Pixels.assign(pixelBytes, 1);
        }
        for (size_t i = 0; i < FSlots.size(); ++i)
            FThreads.emplace_back([this, i] { Run(FSlots[i]); });
    }

    ~TRawDecodePool()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
        }
        FWake.notify_all();
        for (std::thread& thread : FThreads)
            thread.join();
    }

    TRawDecodePool(const TRawDecodePool&) = delete;
    TRawDecodePool& operator=(const TRawDecodePool&) = delete;

    int Threads() const { return int(FThreads.size()); }

    // Decodes every file once; false when one could not be read.
    bool DecodeAll(const std::vector<std::string>& files)
    {
        std::unique_lock<std::mutex> lock(FMutex);
        FFiles = &files;
        FNext = 0;
        FDone = 0;
        FFailed = false;
        ++FRound;
        FWake.notify_all();
        FAllDone.wait(lock, [&] { return FDone == files.size(); });
        FFiles = nullptr;
        return !FFailed;
    }

private:
    struct TSlot {
        std::vector<uint8_t> File;
        std::vector<uint8_t> Pixels;
    };

    void Run(TSlot& slot)
    {
        uint64_t round = 0;
        std::unique_lock<std::mutex> lock(FMutex);
        for (;;) {
            FWake.wait(lock, [&] { return FStop || (FRound != round && FFiles && FNext < FFiles->size()); });
            if (FStop)
                return;
            round = FRound;
            while (FFiles && FNext < FFiles->size()) {
                const std::string& file = (*FFiles)[FNext++];
                lock.unlock();
                const bool ok = Decode(file, slot);
                lock.lock();
                FFailed = FFailed || !ok;
                if (++FDone == FFiles->size())
                    FAllDone.notify_all();
            }
        }
    }

    bool Decode(const std::string& file, TSlot& slot) const
    {
        const int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
            ::close(fd);
            return false;
        }
        if (slot.File.size() < size_t(st.st_size))
            slot.File.resize(size_t(st.st_size));
        const ssize_t n = ::read(fd, slot.File.data(), size_t(st.st_size));
        ::close(fd);
        if (n != st.st_size)
            return false;
        jpeg_decompress_struct d{};
        jpeg_error_mgr err{};
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_mem_src(&d, slot.File.data(), static_cast<unsigned long>(n));
        jpeg_read_header(&d, TRUE);
        d.scale_num = 1;
        d.scale_denom = FScaleDenom;
        d.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&d);
        const size_t stride = size_t(d.output_width) * 4;
        if (slot.Pixels.size() < stride * d.output_height)
            slot.Pixels.resize(stride * d.output_height);
        while (d.output_scanline < d.output_height) {
            JSAMPROW row = slot.Pixels.data() + stride * d.output_scanline;
            jpeg_read_scanlines(&d, &row, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
        return true;
    }

    const unsigned FScaleDenom;
    std::vector<TSlot> FSlots;
    std::vector<std::thread> FThreads;
    std::mutex FMutex;
    std::condition_variable FWake, FAllDone;
    const std::vector<std::string>* FFiles = nullptr;
    size_t FNext = 0, FDone = 0;
    uint64_t FRound = 0;
    bool FFailed = false;
    bool FStop = false;
};
