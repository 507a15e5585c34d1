#pragma once
// Compresses and decompresses a whole stream into another through zlib, in
// 4096-byte steps, with progress and status callbacks.
#include "platform/text/AnsiString.h"
#include <cstdint>
#include <functional>

class TStream;
struct z_stream_s;

class TZlib {
public:
    using TProgressEvent = std::function<void(TZlib* sender, int percent)>;
    using TStatusEvent = std::function<void(TZlib* sender, const AnsiString& message, int code)>;

    // Result codes besides zlib's own (0 success, -3 data error, -5 buffer error).
    static constexpr int AbortResult = -7;
    // zlib's memory-error code, also the result of an output beyond the
    // limit below.
    static constexpr int MemoryErrorResult = -4;
    // Inflated output beyond this many bytes ends Decompress with
    // MemoryErrorResult: a damaged or hostile section cannot grow without
    // bound.
    static constexpr int64_t DefaultOutputLimit = int64_t(256) << 20;

    TZlib();
    virtual ~TZlib();
    TZlib(const TZlib&) = delete;
    TZlib& operator=(const TZlib&) = delete;

    // Deflates everything from the source's position to its end into zlib
    // format at the destination's position. 0 on success, a negative zlib
    // code on failure, -7 when aborted. Stream errors propagate.
    [[nodiscard]] int Compress(TStream& source, TStream& destination, int level);
    // Inflates zlib-format data from the source's position to its end.
    [[nodiscard]] int Decompress(TStream& source, TStream& destination);

    // Input consumed so far as a percentage of the source's size.
    int GetProgressPercent() const;
    // The percent formula: 100 for an empty source, consumed * 100 / size up
    // to 10,000,000 bytes, consumed / (size / 100) above (no overflow).
    static int ProgressPercent(int64_t consumed, int64_t size);
    // Setting true abandons the running operation and sets the result to -7.
    void SetAborted(bool value);
    bool GetAborted() const { return FAborted; }
    void SetOutputLimit(int64_t bytes) { FOutputLimit = bytes; }

    TProgressEvent OnProgress;
    TStatusEvent OnStatus;

protected:
    virtual void DoProgress(int percent);
    virtual void DoStatus(const AnsiString& message, int code);

private:
    int Run(bool compress, TStream& source, TStream& destination, int level);
    // Writes the output buffer's content to the destination; returns how many bytes.
    int64_t FlushOutput();

    z_stream_s* FZStream;
    TStream* FSource = nullptr;
    TStream* FDestination = nullptr;
    int64_t FSourceSize = 0;
    int FResult = 0;
    uint8_t FInBuffer[4096];
    uint8_t FOutBuffer[4096];
    bool FAborted = false;
    int64_t FOutputLimit = DefaultOutputLimit;
    int64_t FWritten = 0;
    bool FOverflow = false;
};
