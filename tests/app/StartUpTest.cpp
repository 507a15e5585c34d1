// The window's start-up: the program folders, the command line and the
// start-up question.
#include "app/DesignerPage.h"
#include "components/ExtPageControl.h"
#include "model/ModelSet.h"
#include "support/MainFormFixture.h"
#include "support/SampleDesign.h"
#include <QDir>
#include <QFile>
#include "platform/Translator.h"
#include <gtest/gtest.h>

// Start-up on the fixture's folder is expected to have made all five design folders, given the
// window the translation of the data module's title key, and opened the notebook on PrintPage.
TEST(StartUp, CreatesTheDesignFoldersAndTranslatesTheCaption)
{
    TMainFormFixture f;
    for (const char* name : {"Audio Designs", "Backup Designs", "Game Designs", "Freestyle Designs", "Other Designs"})
        EXPECT_TRUE(QDir(f.Folder() + QString::fromLatin1(name)).exists()) << name;
    EXPECT_EQ(f.Form().windowTitle().toStdString(), Translate(DMod->FTitleKey));
    EXPECT_EQ(f.Form().NotebookPage().toStdString(), "PrintPage");
}
