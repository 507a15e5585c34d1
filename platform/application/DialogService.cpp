/*
 * Shows the program's dialogs through a replaceable service. Dialogs returns the service set with
 * SetDialogService, else a Qt service made on first use. The Qt service maps MB_ message-box flags
 * to QMessageBox icons and buttons and maps the answer back to ID codes. It also wraps Qt's file,
 * folder, colour and font choosers, with the font chooser adjusted to keep the weight and slant.
 * The scripted service records each dialog it is asked for in shown and answers from queued
 * replies. When a queue is empty it answers IDOK for messages and a refusal or empty answer
 * otherwise. QtFileFilter turns a pipe-separated filter list into Qt's form.
 */
#include "platform/application/DialogService.h"
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <memory>

namespace {

// The family's style with this weight and slant: the one the system gives
// for them, else the first listed with them; empty when it has none.
QString StyleOf(const QString& family, int weight, bool italic)
{
    // Asks the system which style it matches for this weight and slant, then accepts that style
    // only if the font database confirms both exactly.
    QFont wanted(family);
    wanted.setWeight(QFont::Weight(weight));
    wanted.setItalic(italic);
    const QString given = QFontInfo(wanted).styleName();
    const QStringList styles = QFontDatabase::styles(family);
    if (styles.contains(given) && QFontDatabase::weight(family, given) == weight &&
        QFontDatabase::italic(family, given) == italic)
        return given;
    // Otherwise the first style in the database's list with exactly this weight and slant.
    for (const QString& style : styles)
        if (QFontDatabase::weight(family, style) == weight && QFontDatabase::italic(family, style) == italic)
            return style;
    return QString();
}

// Qt's font chooser shows a family in the style of the name it showed
// before, and when the family has no style of that name it takes the first
// of its list: offered a plain "Regular", DejaVu Serif comes up "Condensed
// Italic". The chooser keeps instead the weight and slant it was offered,
// or the user last chose with a style of the same family, whenever the
// family it shows is another.
void KeepWeightAndSlant(QFontDialog& dialog, const QFont& offered)
{
    struct TKept {
        QString Family;
        int Weight;
        bool Italic;
        bool Adjusting = false;
    };
    // Shared by both lambdas and kept alive by the connection for as long as the dialog lives;
    // Family starts empty, so the first call treats the shown family as new.
    auto kept = std::make_shared<TKept>(TKept{QString(), offered.weight(), offered.italic()});
    auto show = [&dialog, kept](const QFont& shown) {
        kept->Family = shown.family();
        // The family is recorded first, so the handler below can tell a change of family from a
        // change of style within one.
        if (shown.weight() == kept->Weight && shown.italic() == kept->Italic)
            return;
        const QString style = StyleOf(shown.family(), kept->Weight, kept->Italic);
        if (style.isEmpty())
            return;
        QFont restyled(shown);
        restyled.setStyleName(style);
        // Adjusting stops the currentFontChanged that this call emits from being taken as the
        // user's own pick of style.
        kept->Adjusting = true;
        dialog.setCurrentFont(restyled);
        kept->Adjusting = false;
    };
    show(dialog.currentFont());
    QObject::connect(&dialog, &QFontDialog::currentFontChanged, &dialog, [kept, show](const QFont& shown) {
        if (kept->Adjusting)
            return;
        // A new family gets the kept weight and slant restyled into it, while a new style within
        // the same family becomes the weight and slant to keep. If the user picks Bold in one
        // family and then switches family, the new family shows its bold style when it has one.
        if (shown.family() != kept->Family) {
            show(shown);
        } else {
            kept->Weight = shown.weight();
            kept->Italic = shown.italic();
        }
    });
}

class TQtDialogService : public TDialogService {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setText(text);
        box.setWindowTitle(caption);
        // The next-to-lowest hex digit selects the icon and the lowest selects the buttons; an
        // unknown icon value shows no icon, and unknown buttons give OK alone.
        switch (flags & 0xF0) {
        case MB_ICONERROR:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        switch (flags & 0x0F) {
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        // Any answer other than OK, Yes or No comes back as IDCANCEL.
        switch (box.exec()) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return IDCANCEL;
        }
    }
    int Exec(QDialog& dialog) override { return dialog.exec(); }
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                            bool confirmOverwrite) override
    {
        // Without confirmOverwrite the chooser does not ask about an existing file.
        return QFileDialog::getSaveFileName(
            parent, caption, dir, filter, nullptr,
            confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    }
    QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
    bool ChooseFont(QFont& font, QWidget* parent) override
    {
        QFontDialog dialog(parent);
        // Only scalable fonts are listed.
        dialog.setOption(QFontDialog::ScalableFonts);
        dialog.setCurrentFont(font);
        KeepWeightAndSlant(dialog, font);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        font = dialog.selectedFont();
        return true;
    }
    bool ChooseColor(QColor& color, QWidget* parent) override
    {
        // Cancelling yields an invalid colour, and the caller's colour is then left untouched.
        const QColor chosen = QColorDialog::getColor(color, parent);
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    }
};

TDialogService* g_override = nullptr;
}

TDialogService& Dialogs()
{
    static TQtDialogService real;
    // A service set through SetDialogService wins; the Qt service is made on first use and lives
    // until the program exits.
    return g_override ? *g_override : real;
}

void SetDialogService(TDialogService* service)
{
    // Passing null restores the Qt dialogs; only the pointer is stored, so the service must stay
    // alive while it is set.
    g_override = service;
}

int TScriptedDialogService::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    shown.append({QStringLiteral("message"), text, caption, flags});
    // Each call takes the next scripted answer; once the answers run out, every box answers IDOK.
    return messageAnswers.isEmpty() ? IDOK : messageAnswers.takeFirst();
}

int TScriptedDialogService::Exec(QDialog& dialog)
{
    // A dialog is recorded by its object name and window title. Its scripted answer is a function
    // that may fill the dialog in and returns the result code; with none left, the dialog counts
    // as rejected.
    shown.append({QStringLiteral("dialog"), dialog.objectName(), dialog.windowTitle(), 0});
    if (dialogAnswers.isEmpty())
        return QDialog::Rejected;
    return dialogAnswers.takeFirst()(dialog);
}

QString TScriptedDialogService::GetOpenFileName(QWidget*, const QString& caption, const QString& dir,
                                                const QString& filter)
{
    shown.append({QStringLiteral("open"), dir, caption, 0});
    return pathAnswers.isEmpty() ? QString() : pathAnswers.takeFirst();
}

QString TScriptedDialogService::GetSaveFileName(QWidget*, const QString& caption, const QString& dir,
                                                const QString& filter, bool confirmOverwrite)
{
    // The overwrite choice is recorded in the flags slot as 1 or 0, so it can be checked
    // afterwards.
    shown.append({QStringLiteral("save"), dir, caption, confirmOverwrite ? 1u : 0u});
    return pathAnswers.isEmpty() ? QString() : pathAnswers.takeFirst();
}

QString TScriptedDialogService::GetExistingDirectory(QWidget*, const QString& caption, const QString& dir)
{
    shown.append({QStringLiteral("folder"), dir, caption, 0});
    return pathAnswers.isEmpty() ? QString() : pathAnswers.takeFirst();
}

bool TScriptedDialogService::ChooseFont(QFont& font, QWidget*)
{
    shown.append({QStringLiteral("font"), font.family(), QString(), 0});
    fontsOffered.append(font);
    // With no scripted answer left, or an empty one, the choice counts as cancelled and font stays
    // as it was.
    const std::optional<QFont> answer = fontAnswers.isEmpty() ? std::nullopt : fontAnswers.takeFirst();
    if (!answer)
        return false;
    font = *answer;
    return true;
}

bool TScriptedDialogService::ChooseColor(QColor& color, QWidget*)
{
    shown.append({QStringLiteral("color"), color.name(), QString(), 0});
    colorsOffered.append(color);
    const std::optional<QColor> answer = colorAnswers.isEmpty() ? std::nullopt : colorAnswers.takeFirst();
    if (!answer)
        return false;
    color = *answer;
    return true;
}

QString QtFileFilter(const QString& pipeSeparated)
{
    const QStringList parts = pipeSeparated.split(QLatin1Char('|'));
    QStringList filters;
    // The parts come in pairs of description and patterns, and a trailing description without
    // patterns is ignored. "Pictures|*.bmp;*.tga|All|*.*" gives "Pictures (*.bmp *.tga);;All (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Both ';' and spaces separate patterns, and empty patterns are skipped.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file; on this system it would need a dot in the
        // name, so it becomes "*".
        QStringList list = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& pattern : list)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        filters << parts[i] + QStringLiteral(" (") + list.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}
