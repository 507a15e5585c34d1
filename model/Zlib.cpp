/*
 * Compresses or decompresses one stream into another through zlib, using fixed 4096-byte input and
 * output buffers. Run resets the shared state, then feeds input with Z_NO_FLUSH until a read
 * returns nothing, then repeats Z_FINISH until zlib stops producing output. FlushOutput empties
 * the out buffer after each step. OnProgress fires after each input chunk and at the end, and
 * OnStatus fires once with the outcome. Decompressed output is capped by FOutputLimit, while
 * compression lifts the cap and restores it on every exit.
 */
#include "model/Zlib.h"
#include "platform/streams/Stream.h"
#include <cstdint>
#include <cstring>
#include <zlib.h>

// overLimit reports cut-off output as MemoryErrorResult, so callers see it as zlib's own memory
// error.
static_assert(TZlib::MemoryErrorResult == Z_MEM_ERROR);

namespace {
constexpr int BufferSize = 4096;
}

TZlib::TZlib() : FZStream(new z_stream)
{
    std::memset(FZStream, 0, sizeof(z_stream));
    std::memset(FInBuffer, 0, sizeof FInBuffer);
    std::memset(FOutBuffer, 0, sizeof FOutBuffer);
}

TZlib::~TZlib()
{
    delete FZStream;
}

int TZlib::Compress(TStream& source, TStream& destination, int level)
{
    return Run(true, source, destination, level);
}

int TZlib::Decompress(TStream& source, TStream& destination)
{
    return Run(false, source, destination, 0);
}

int TZlib::GetProgressPercent() const
{
    return ProgressPercent(int64_t(FZStream->total_in), FSourceSize);
}

// An empty source reports 100. For example, 2,500 of 10,000 bytes gives 25. Above 10,000,000 the
// size is divided first: 5,000,000 of 20,000,000 gives 5,000,000 / 200,000 = 25.
int TZlib::ProgressPercent(int64_t consumed, int64_t size)
{
    if (size == 0)
        return 100;
    if (size <= 10000000)
        return int(consumed * 100 / size);
    return int(consumed / (size / 100));
}

// Aborting sets the result at once, while clearing the flag leaves FResult alone. Run checks
// FAborted before each step, so an abort from OnProgress stops it before the next read.
void TZlib::SetAborted(bool value)
{
    if (value == FAborted)
        return;
    FAborted = value;
    if (value)
        FResult = AbortResult;
}

void TZlib::DoProgress(int percent)
{
    if (OnProgress)
        OnProgress(this, percent);
}

void TZlib::DoStatus(const AnsiString& message, int code)
{
    if (OnStatus)
        OnStatus(this, message, code);
}

int64_t TZlib::FlushOutput()
{
    // This is what zlib wrote since the last flush. When it would pass FOutputLimit, only the part
    // that fits is written and FOverflow is set.
    int64_t count = BufferSize - int64_t(FZStream->avail_out);
    if (count != 0) {
        if (count > FOutputLimit - FWritten) {
            count = FOutputLimit - FWritten;
            FOverflow = true;
        }
        FDestination->WriteBuffer(FOutBuffer, count);
        FWritten += count;
        FZStream->next_out = FOutBuffer;
        FZStream->avail_out = BufferSize;
    }
    // A return of 0 tells the finish loop that zlib produced nothing more.
    return count;
}

int TZlib::Run(bool compress, TStream& source, TStream& destination, int level)
{
    z_stream& zs = *FZStream;
    FResult = 0;
    zs.avail_in = 0;
    zs.next_in = FInBuffer;
    zs.next_out = FOutBuffer;
    zs.avail_out = BufferSize;
    zs.total_in = 0;
    zs.zalloc = nullptr;
    zs.zfree = nullptr;
    zs.opaque = nullptr;
    FAborted = false;
    FWritten = 0;
    FOverflow = false;

    FSource = &source;
    FDestination = &destination;
    FSourceSize = source.Size();
    const int64_t savedLimit = FOutputLimit;
    if (compress)
        FOutputLimit = INT64_MAX;

    const int init = compress ? deflateInit(&zs, level) : inflateInit(&zs);
    if (init != Z_OK) {
        FResult = init;
        DoStatus("Zlib Error", FResult);
        FSource = FDestination = nullptr;
        FOutputLimit = savedLimit;
        return FResult;
    }
    auto step = [&](int flush) { return compress ? deflate(&zs, flush) : inflate(&zs, flush); };
    // Output cut at the limit ends the operation with zlib's memory error.
    auto overLimit = [&] {
        if (FOverflow)
            FResult = MemoryErrorResult;
        return FOverflow;
    };

    try {
        while (!FAborted) {
            if (zs.avail_in == 0) {
                zs.next_in = FInBuffer;
                zs.avail_in = uInt(source.Read(FInBuffer, BufferSize));
            }
            if (zs.avail_in == 0)
                break;
            FResult = step(Z_NO_FLUSH);
            FlushOutput();
            if (overLimit() || FResult != 0)
                break;
            DoProgress(GetProgressPercent());
        }
        // Z_STREAM_END is non-zero, so a finished stream also leaves this loop.
        while (!FAborted && !FOverflow) {
            FResult = step(Z_FINISH);
            const int64_t written = FlushOutput();
            if (overLimit() || written == 0 || FResult != 0)
                break;
        }
        DoProgress(GetProgressPercent());
    } catch (...) {
        if (compress)
            deflateEnd(&zs);
        else
            inflateEnd(&zs);
        FSource = FDestination = nullptr;
        FOutputLimit = savedLimit;
        throw;
    }
    if (compress)
        deflateEnd(&zs);
    else
        inflateEnd(&zs);
    FOutputLimit = savedLimit;

    // Z_STREAM_END counts as success and is returned as 0.
    if (FAborted)
        DoStatus("User Abort", AbortResult);
    else if (FResult != Z_OK && FResult != Z_STREAM_END)
        DoStatus("Zlib Error", FResult);
    else {
        DoStatus("Success", 0);
        FResult = 0;
    }
    FSource = FDestination = nullptr;
    return FAborted ? AbortResult : FResult;
}
