#pragma once
// The version record at the head of every design file: a major and a minor
// number and the edition's design-file extension.
#include "platform/streams/Component.h"

class TVersion : public TComponent {
public:
    explicit TVersion(TComponent* owner = nullptr);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }

    int GetMajorVersion() const { return FMajorVersion; }
    void SetMajorVersion(int value) { FMajorVersion = value; }
    int GetMinorVersion() const { return FMinorVersion; }
    // Keeps the value modulo 1000 with its sign (1234 -> 234, -1234 -> -234).
    void SetMinorVersion(int value) { FMinorVersion = value % 1000; }
    AnsiString GetStringID() const { return FStringID; }
    void SetStringID(const AnsiString& value) { FStringID = value; }

    // Same major version and byte-equal StringID; the minor version does not count.
    bool IsCompatible(const TVersion* other) const;

private:
    int FMajorVersion = 0;
    int FMinorVersion = 0;
    AnsiString FStringID;
};

// The program's own version, made on first use and kept for the life of the
// process: 1, 0 and the edition's design-file extension.
TVersion* GetCurrentVersion();
