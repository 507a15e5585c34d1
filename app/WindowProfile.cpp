#include "app/WindowProfile.h"
#include "model/DataModule.h"
#include "model/EditionProfile.h"
#include "model/ModelSet.h"
#include "platform/text/Translator.h"
#include <QCoreApplication>

namespace {

// The main program's title, and its caption, help pages, settings and
// paper, come from its data module (the edition flag read from the
// settings); without one, the application's name and Letter.
QString MainTitle()
{
    return DMod ? Tr(DMod->FTitleKey) : QCoreApplication::applicationName();
}

}  // namespace

const TWindowProfile& MainWindowProfile()
{
    static const TWindowProfile profile = [] {
        TWindowProfile p;
        p.Edition = &MainEditionProfile();
        p.FaceButtons = {0, 1, 2, 3, 4, 5, 6, 7};
        p.FirstUsedOrder = {0, 3, 6, 7, 1, 2, 4, 5};
        p.SampleDesign = SampleDesignResource;
        p.Title = MainTitle;
        p.FileCaption = [](const QString& fileName) {
            return DMod ? Tr(DMod->FTitleKey + ": ") + fileName : MainTitle();
        };
        p.TitleKey = [] { return DMod ? DMod->FTitleKey : AnsiString(); };
        p.Settings = []() -> TRegistryObject* { return DMod ? DMod->GetSettings() : nullptr; };
        p.HelpName = [] { return DMod ? AnsiToQString(DMod->FHelpName) : QCoreApplication::applicationName(); };
        p.EditionPaper = [] { return !DMod || DMod->FDistribution ? TModelSet::PaperLetter : TModelSet::PaperA4; };
        return p;
    }();
    return profile;
}
