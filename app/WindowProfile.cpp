#include "app/WindowProfile.h"
#include "model/EditionProfile.h"
#include "model/ModelSet.h"

const TWindowProfile& MainWindowProfile()
{
    static const TWindowProfile profile = [] {
        TWindowProfile p;
        p.Edition = &MainEditionProfile();
        p.FaceButtons = {0, 1, 2, 3, 4, 5, 6, 7};
        p.FirstUsedOrder = {0, 3, 6, 7, 1, 2, 4, 5};
        p.SampleDesign = SampleDesignResource;
        return p;
    }();
    return profile;
}
