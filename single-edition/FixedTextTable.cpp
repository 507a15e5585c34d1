/*
 * Maps a few fixed keys to the single edition's texts with a linear scan of a constant table, and
 * returns the key unchanged when no row matches. The data module installs this lookup as the
 * program-wide translator, so every text the program asks for passes through it.
 */
#include "single-edition/FixedTextTable.h"
#include <iterator>

namespace {
// One table row; both pointers point at string literals with static storage, so a row owns
// nothing.
struct TFixedText {
    const char* Key;
    const char* Text;
};

// Rows are compared in order, so with a duplicate key the earlier row wins. Keys in angle brackets
// name values the program asks for rather than texts shown to the user, such as the settings path
// that TDMod::GetSettings reads.
const TFixedText FixedTexts[] = {
    {"<KVTDefaultExt>", "tvd"},
    {"<KVTRegistryPath>", "Software\\Revedad\\CDCoverwrightVudo"},
    {"Tavrune: Printer Calibration", "Tavrune Lite: Printer Calibration"},
    {"New Calibration Text Line 1",
     "The printed axis reveals the aberation of the printer related to the centre of the paper."},
    {"New Calibration Text Line 2", "The axes, or crosshairs, printed on this sheet identify the printer-centre."},
    {"New Calibration Text Line 3", "The dotted lines indicate the current printer calibration settings"},
    {"New Calibration Text Line 4",
     "To determine the printer offset required to calibrate the printer, first fold this sheet in half "
     "horizontally, then in half vertically."},
    {"New Calibration Text Line 5",
     "Unfold the paper and note where the horizontal fold line crosses the vertical axis of the crosshairs and "
     "where the vertical fold line crosses the horizontal axis of the cross hairs."},
    {"New Calibration Text Line 6",
     "Enter these values into the Printer Calibration dialogue box. Now print another calibration sheet and fold "
     "it in the same manner. This time the dotted lines should line up with the fold lines."},
    {"New Calibration Text Line 7",
     "If dotted lines and folding lines coincide the calibration of your printer is finished successfully."},
    {"New Calibration Text Line 8",
     "*Please note that the calibration settings have no effect on the bold axis, but only on the dotted lines."},
};
}

AnsiString LookupFixedText(const AnsiString& key)
{
    for (const TFixedText& row : FixedTexts)
        if (key == row.Key)
            return row.Text;
    // An unknown key comes back as it is, so a text with no row is shown exactly as the program
    // wrote it.
    return key;
}
