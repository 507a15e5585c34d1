#pragma once
// What one program's main window is made of where the two programs differ:
// the edition of its documents, which face buttons it shows and in which
// order a design's first used face is looked for, its title and caption,
// its help pages, where its settings live, the paper it prints on, the
// commands and the print page it has, and how it asks the start-up
// question. The main program and the single edition each pass their own
// profile to the frame, which reads these only from its profile.
#include "platform/text/AnsiString.h"
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDocument;
class TEditionProfile;
class TImageBrowser;
class TRegistryObject;
struct TBrowserWidgets;
struct TImageBrowserParts;
enum class TPictureKind;

// Builds the picture browser of one tab on that tab's widgets.
using TImageBrowserFactory = std::function<std::unique_ptr<TImageBrowser>(
    const TImageBrowserParts& parts, const TBrowserWidgets& widgets, TPictureKind kind)>;

// How the set is saved on a road that gives it up (New, Open, closing the
// window, a design tile) when the user answers "Save" to "Save Changes?".
struct TSaveRoad {
    enum class TProposal {
        // The save dialog shows the name and folder it was last left with.
        AsLeft,
        // A named set proposes its own name in its folder; a set never
        // saved proposes "." and the design extension.
        ExtensionOnly,
        // As ExtensionOnly, but a set never saved proposes the window's
        // untitled name and the extension.
        Untitled,
    };
    // A set never saved asks for its design folder first (not with AsLeft).
    bool AskFolder = false;
    TProposal Proposal = TProposal::ExtensionOnly;
    // The save dialog itself asks before another existing file is replaced;
    // otherwise the window's own overwrite question does, and a refusal
    // shows the dialog again.
    bool DialogConfirmsOverwrite = false;
};

// The main program's faces of CD 1, CD 2, the jewel front and the tray
// card, in that order: the faces its wizard offers, and the buttons of
// those names in the designer's row of eight.
inline constexpr std::array<int, 4> MainWizardFaces{0, 3, 6, 7};

struct TWindowProfile {
    const TEditionProfile* Edition = nullptr;
    // For each face of the edition's set, in face order, the index of its
    // button in the designer's row of eight; the other buttons are hidden.
    std::vector<int> FaceButtons;
    // Face indices in the order "first used face" looks at them.
    std::vector<int> FirstUsedOrder;
    // The faces the wizard offers: CD 1, CD 2, jewel front, tray card.
    std::array<int, 4> WizardFaces = MainWizardFaces;
    // The wizard's sample design (a Qt resource path).
    const char* SampleDesign = nullptr;
    // The program's title: the caption without a file name.
    std::function<QString()> Title;
    // The caption while a set with a file is open, fileName the name shown.
    std::function<QString(const QString& fileName)> FileCaption;
    // The dictionary key of the title, which the calibration sheet's title
    // is made from.
    std::function<AnsiString()> TitleKey;
    // The program's settings (null while there are none).
    std::function<TRegistryObject*()> Settings;
    // The help pages' set the Help buttons open (a folder below "help"
    // beside the program).
    std::function<QString()> HelpName;
    // The paper the program's pages are laid out for, as a paper code
    // (TModelSet::PaperLetter or TModelSet::PaperA4).
    std::function<int()> EditionPaper;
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
    // Whether a failed load's message puts its reason in parentheses.
    bool LoadErrorInParentheses = false;
    // The save on each road that gives up a modified set. New and Open save
    // as the Save command does; closing proposes the extension alone; a
    // design tile asks no folder and leaves the overwrite question to the
    // save dialog.
    TSaveRoad NewSave{.AskFolder = true, .Proposal = TSaveRoad::TProposal::Untitled};
    TSaveRoad OpenSave{.AskFolder = true, .Proposal = TSaveRoad::TProposal::Untitled};
    TSaveRoad CloseSave{.AskFolder = true, .Proposal = TSaveRoad::TProposal::ExtensionOnly};
    TSaveRoad DesignTileSave{
        .AskFolder = false, .Proposal = TSaveRoad::TProposal::ExtensionOnly, .DialogConfirmsOverwrite = true};
};

// The main program's window.
const TWindowProfile& MainWindowProfile();
