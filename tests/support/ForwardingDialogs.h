#pragma once
// A dialog service that passes every request on to another one, for a test
// service that replaces only some of the dialogs (Qt's own message boxes or
// save dialog, say) and leaves the rest to the service in force.
#include "platform/application/DialogService.h"

class TForwardingDialogService : public TDialogService {
public:
    explicit TForwardingDialogService(TDialogService& other) : FOther(other) {}

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        return FOther.MessageBox(text, caption, flags);
    }
    int Exec(QDialog& dialog) override { return FOther.Exec(dialog); }
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        return FOther.GetOpenFileName(parent, caption, dir, filter);
    }
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                            bool confirmOverwrite) override
    {
        return FOther.GetSaveFileName(parent, caption, dir, filter, confirmOverwrite);
    }
    QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return FOther.GetExistingDirectory(parent, caption, dir);
    }
    bool ChooseFont(QFont& font, QWidget* parent) override { return FOther.ChooseFont(font, parent); }
    bool ChooseColor(QColor& color, QWidget* parent) override { return FOther.ChooseColor(color, parent); }

private:
    TDialogService& FOther;
};
