// Each program opening a design of the other: a sound one, with pictures
// and texts on every face, is named as the other program's design, in both
// directions; the same design cut short or with a spoiled clipart picture
// is damaged, as is a damaged design of the program's own.
#include "model/EditionProfile.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "single-edition/SingleEditionProfile.h"
#include "support/DesignFileBytes.h"
#include "support/EditionDesigns.h"
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct TEditionOpening {
    const char* Name;
    const TEditionProfile* Opener;
    std::vector<uint8_t> File;
    TLoadOutcome Expect;
};

}  // namespace

TEST(OtherEditionDesign, ASoundDesignOfTheOtherProgramIsForeignADamagedOneDamaged)
{
    const std::vector<uint8_t> main = MakeMainDesignWithPictures();
    const std::vector<uint8_t> single = MakeSingleDesignWithPictures();
    const TEditionProfile* mainEdition = &MainEditionProfile();
    const TEditionProfile* singleEdition = &SingleEditionProfile();
    const TEditionOpening cases[] = {
        {"main design in the single edition", singleEdition, main, loForeign},
        {"single design in the main program", mainEdition, single, loForeign},
        {"main design cut short", singleEdition, WithLabelSetSectionCut(main), loDamaged},
        {"single design cut short", mainEdition, WithLabelSetSectionCut(single), loDamaged},
        {"main design, clipart without its signature", singleEdition, WithClipartPictureSpoiled(main), loDamaged},
        {"main design, clipart spoiled behind its signature", singleEdition, WithClipartPictureSpoiled(main, true),
         loDamaged},
        {"single design, clipart without its signature", mainEdition, WithClipartPictureSpoiled(single), loDamaged},
        {"single design with a fifth face", mainEdition,
         WithLabelSetSection(single,
                             [](std::vector<uint8_t>& section) {
                                 // The tray card once more, before the end of the set's properties.
                                 const std::vector<uint8_t> face = {6, 'T', 'M', 'o', 'd', 'e', 'l', 0};
                                 auto last = std::find_end(section.begin(), section.end(), face.begin(), face.end());
                                 ASSERT_NE(last, section.end());
                                 const std::vector<uint8_t> tray(last, section.end() - 2);
                                 section.insert(section.end() - 2, tray.begin(), tray.end());
                             }),
         loDamaged},
        {"own main design cut short", mainEdition, WithLabelSetSectionCut(main), loDamaged},
        {"own single design with a spoiled clipart", singleEdition, WithClipartPictureSpoiled(single), loDamaged},
        {"own main design", mainEdition, main, loComplete},
        {"own single design", singleEdition, single, loComplete},
    };
    QTemporaryDir dir;
    const AnsiString path = dir.filePath(QStringLiteral("design.tvd")).toStdString();
    for (const TEditionOpening& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Opener->RegisterClasses();
        WriteFileBytes(path, c.File);
        std::unique_ptr<TModelSet> set(c.Opener->NewModelSet());
        set->SetFileName("before.tvd");
        EXPECT_EQ(set->LoadFromFile(path), c.Expect);
        EXPECT_EQ(set->GetFileName(), c.Expect == loComplete ? path : AnsiString("before.tvd"));
    }
}
