/*
 * Builds the save-folder question: a text above a column of buttons; each folder button passes its
 * folder name to Choose, and Cancel has no action, so the reset state stays.
 */
#include "app/SaveDirectoryForm.h"

TSaveDirectoryForm::TSaveDirectoryForm(QWidget* parent)
    : TQuestionDialog(QStringLiteral("TSaveDirectoryForm"), QStringLiteral("Select Directory"), 269, 327, parent)
{
    AddText(QStringLiteral("Please select a directory where you want to save you files:"));
    // Other Directory passes an empty name yet still counts as a choice, because Choose clears
    // FCancelled for it too.
    AddButtonColumn({
        {QStringLiteral("AudioDesignsDirectoryButton"), QStringLiteral("&Audio Designs Directory"),
         [this] { Choose("Audio Designs"); }},
        {QStringLiteral("BackupDesignsDirectoryButton"), QStringLiteral("&Backup Designs Directory"),
         [this] { Choose("Backup Designs"); }},
        {QStringLiteral("GamesDesignsDirectoryButton"), QStringLiteral("&Game Designs Directory"),
         [this] { Choose("Game Designs"); }},
        {QStringLiteral("FreeStyleDesignsDirectoryButton"), QStringLiteral("&Freestyle Designs Directory"),
         [this] { Choose("Freestyle Designs"); }},
        {QStringLiteral("YourDesignsDirectoryButton"), QStringLiteral("&Other Designs Directory"),
         [this] { Choose("Other Designs"); }},
        {QStringLiteral("OtherDirectoryButton"), QStringLiteral("&Other Directory"), [this] { Choose(""); }},
        {QStringLiteral("CancelButton"), QStringLiteral("&Cancel"), nullptr},
    });
}

void TSaveDirectoryForm::Choose(const char* folder)
{
    // Runs before the dialog closes, since each button calls its action before accept.
    FCancelled = false;
    FDirectory = folder;
}
