#pragma once
// Byte streams as the document code uses them: a position, reads that may
// come up short (Read) or must be whole (ReadBuffer), and writes.
#include "platform/text/AnsiString.h"
#include <cstdint>
#include <cstdio>
#include <stop_token>
#include <vector>

class TSaveCommit;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes; returns how many were read.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes count bytes; returns how many were written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position();
    void SetPosition(int64_t pos);
    virtual int64_t Size();
    virtual void SetSize(int64_t size);
    // Bytes between the position and the end.
    int64_t Remaining();

    // Whole reads and writes: a short read throws "Stream read error",
    // a short write "Stream write error".
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source (0: all of it, from its start).
    int64_t CopyFrom(TStream& source, int64_t count);
};

// A stream in memory; its bytes can be reached directly.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : FData(std::move(bytes)) {}

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return int64_t(FData.size()); }
    void SetSize(int64_t size) override;

    void Clear();
    uint8_t* Memory() { return FData.data(); }
    const uint8_t* Memory() const { return FData.data(); }
    const std::vector<uint8_t>& Bytes() const { return FData; }
    std::vector<uint8_t>& Bytes() { return FData; }

    // Replaces the content with the file's bytes; throws when it cannot be read.
    void LoadFromFile(const AnsiString& fileName);
    void LoadFromStream(TStream& source);
    // Writes the whole content to the file, replacing it atomically; until
    // the last byte is written the save may be stopped (SaveFileAtomically).
    void SaveToFile(const AnsiString& fileName, const std::stop_token& stop = std::stop_token(),
                    TSaveCommit* commit = nullptr) const;
    void SaveToStream(TStream& dest) const;

private:
    std::vector<uint8_t> FData;
    int64_t FPosition = 0;
};

enum class TFileMode { fmOpenRead, fmOpenReadWrite, fmCreate };

// A stream over an open file. Opening failures throw EFileError
// (TFileFailure::Open or Create) with the name and the system's reason.
class TFileStream : public TStream {
public:
    TFileStream(const AnsiString& fileName, TFileMode mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    FILE* FFile = nullptr;
};
