#pragma once
// Runs a step with an ordinary user's rights, so that a file the user may
// not read is refused as it would be for the user: when the tests run as
// root (who reads every file), the step runs in a forked child that has
// given up root for the "nobody" user and group; otherwise in place.
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <vector>

struct TOrdinaryRun {
    bool Ran = false;  // the step ran to its end (with the rights asked for)
    QString Result;    // what it returned
};

TOrdinaryRun RunAsOrdinaryUser(const std::function<QString()>& step);

// A file that only its owner may read, in a fresh folder every user may pass
// through: what an ordinary user is refused.
struct TOwnerOnlyFile {
    QTemporaryDir Dir;
    QString Path;

    TOwnerOnlyFile(const QString& name, const std::vector<uint8_t>& bytes);
};
