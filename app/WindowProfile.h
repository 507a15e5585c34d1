#pragma once
// What one program's main window is made of where the two programs differ:
// the edition of its documents, which face buttons it shows and in which
// order a design's first used face is looked for, its caption, where its
// settings live, the commands and the print page it has, and how it asks
// the start-up question and watches its design folders. The main program
// and the single edition each pass their own profile to the frame.
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDocument;
class TEditionProfile;
class TImageBrowser;
class TMainForm;
class TRegistryObject;
struct TBrowserWidgets;
enum class TPictureKind;

// Builds the picture browser of one tab on that tab's widgets.
using TImageBrowserFactory = std::function<std::unique_ptr<TImageBrowser>(
    TMainForm& form, TDocument& document, const TBrowserWidgets& widgets, TPictureKind kind)>;

struct TWindowProfile {
    const TEditionProfile* Edition = nullptr;
    // For each face of the edition's set, in face order, the index of its
    // button in the designer's row of eight; the other buttons are hidden.
    std::vector<int> FaceButtons;
    // Face indices in the order "first used face" looks at them.
    std::vector<int> FirstUsedOrder;
    // The faces the wizard offers: CD 1, CD 2, jewel front, tray card.
    std::array<int, 4> WizardFaces{0, 3, 6, 7};
    // The wizard's sample design (a Qt resource path).
    const char* SampleDesign = nullptr;
    // The caption without a file name; empty: the translated title.
    QString FixedCaption;
    // The program's settings; empty: the data module's.
    std::function<TRegistryObject*()> Settings;
    // The help pages' set the Help buttons open (a folder below "help"
    // beside the program); empty: the data module's help name.
    QString HelpName;
    // Designer controls the program does not have (hidden by name).
    std::vector<QString> AbsentControls;
    // Cut, Copy and Paste exist.
    bool Clipboard = true;
    // The frame builds the eight-face print page with its paper steps; a
    // program without it builds its own page into "PrintPage".
    bool MainPrintPage = true;
    // The start-up question is asked again after a cancelled open, and the
    // set starts on the printer's paper.
    bool StartUpUntilAnswered = true;
    // The design-folder watchers run even on systems where the main program
    // leaves them off.
    bool WatchersAlways = false;
    // The picture browsers; empty: the virtually scrolling browser.
    TImageBrowserFactory ImageBrowser;
    // The design tabs' row layout sets their panels' height itself: a
    // margin, every row with the gap below it, a margin (three rows: 470
    // pixels, where the calculated height of the main program gives 460).
    bool DesignRowsSetHeight = false;
    // The proposed name when a set never saved is saved.
    QString UntitledName = QStringLiteral("Untitled.");
    // The overwrite question, %1 the file's name; empty: the translated
    // three-line question.
    QString OverwriteText;
    // Whether a failed load's message puts "Out of Memory?" in parentheses.
    bool LoadErrorInParentheses = false;
};

// The main program's window.
const TWindowProfile& MainWindowProfile();
