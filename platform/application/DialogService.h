#pragma once
// Every message box and modal dialog of the program goes through one
// service, so that tests can replace it with scripted answers and no test
// ever opens a real modal window.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

// Message box flags and results with the Windows values the program tests.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

class TDialogService {
public:
    virtual ~TDialogService() = default;

    // A message box: text, caption and MB_* flags; returns an ID* value.
    virtual int MessageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    // Runs a modal dialog; returns its QDialog result code.
    virtual int Exec(QDialog& dialog) = 0;
    // File dialogs; an empty result means cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) = 0;
    // confirmOverwrite false: the caller asks about an existing file itself.
    virtual QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                    bool confirmOverwrite = true) = 0;
    virtual QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // The font chooser (scalable fonts only), starting at font (its style
    // chosen by weight and slant); another family keeps the weight and
    // slant chosen last. True when confirmed, font then holds the choice.
    virtual bool ChooseFont(QFont& font, QWidget* parent) = 0;
    // The colour chooser, starting at color; true when confirmed, color
    // then holds the choice.
    virtual bool ChooseColor(QColor& color, QWidget* parent) = 0;
};

// A filter of "Description|pattern|Description|pattern" pairs as Qt's file
// dialogs take it: "Description (pattern);;Description (pattern)"; patterns
// separated by ";" are separated by spaces, and "*.*" becomes "*".
QString QtFileFilter(const QString& pipeSeparated);

// The service in force: the real one unless a test installed another.
TDialogService& Dialogs();
// Installs a service (nullptr restores the real one). Not owned.
void SetDialogService(TDialogService* service);

// A service for tests: records every request and answers from queues.
class TScriptedDialogService : public TDialogService {
public:
    struct Shown {
        QString kind, text, caption;
        // Message boxes: their flags; save dialogs: 1 when the dialog asks
        // before replacing a file.
        unsigned flags = 0;
    };

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    int Exec(QDialog& dialog) override;
    QString GetOpenFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter) override;
    QString GetSaveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                            bool confirmOverwrite = true) override;
    QString GetExistingDirectory(QWidget*, const QString& caption, const QString& dir) override;
    bool ChooseFont(QFont& font, QWidget*) override;
    bool ChooseColor(QColor& color, QWidget*) override;

    // Answers, taken in order; when a queue is empty the default is given
    // (IDOK / IDCANCEL-like: message boxes IDOK, dialogs rejected, paths empty).
    QList<int> messageAnswers;
    QList<std::function<int(QDialog&)>> dialogAnswers;
    QStringList pathAnswers;
    // Font and colour choices; an empty optional (or an empty queue) cancels.
    QList<std::optional<QFont>> fontAnswers;
    QList<std::optional<QColor>> colorAnswers;
    // The starting values the choosers were given.
    QList<QFont> fontsOffered;
    QList<QColor> colorsOffered;
    QList<Shown> shown;
};

// Installs a scripted service for the life of the object.
class TScopedDialogService {
public:
    explicit TScopedDialogService(TDialogService& s) { SetDialogService(&s); }
    ~TScopedDialogService() { SetDialogService(nullptr); }
};
