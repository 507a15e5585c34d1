#pragma once
// The program's settings in INI files under the user's configuration
// folder. A key path "Software\<organisation>\<application>\<group>..." is
// the file "<root>/<organisation>/<application>.ini" and the groups inside
// it; a leading "Software" part is optional. Integers are stored as numbers,
// byte blocks as QSettings byte arrays. Every operation opens and closes the
// file itself, so several stores and programs may share it.
#include "platform/files/SettingsStore.h"
#include <QString>

class QSettings;

class TIniSettingsStore : public TSettingsStore {
public:
    // root: the folder that holds the organisations' folders; empty for the
    // user's configuration folder ($XDG_CONFIG_HOME or ~/.config).
    explicit TIniSettingsStore(QString root = QString());

    std::optional<QVariant> Read(const AnsiString& key, const AnsiString& name) override;
    bool Write(const AnsiString& key, const AnsiString& name, const QVariant& value) override;

    // The INI file and the group that hold a key path, or false when the
    // path names no organisation and application (or a part is unusable).
    bool Locate(const AnsiString& key, QString& fileName, QString& group) const;

private:
    QString FRoot;
};
