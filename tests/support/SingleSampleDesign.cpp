/*
 * Fills the single edition's four faces with the sample texts and serialises the result into
 * design-file bytes. The face index given to AddSampleTexts picks which column of texts that face
 * receives.
 */
#include "support/SingleSampleDesign.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/streams/Stream.h"
#include "single-edition/SingleEditionProfile.h"
#include "single-edition/TextObject.h"
#include "support/SampleDesign.h"
#include <memory>

void BuildSingleSampleDesign(TModelSet& set)
{
    TModel* faces[4] = {set.GetCD1(), set.GetCD2(), set.GetJewelFront(), set.GetTrayCard()};
    // The design resolution is fixed so the file does not depend on the screen.
    for (int f = 0; f < 4; ++f)
        AddSampleTexts(*faces[f], f, [] { return new single::TTextObject(nullptr, 96); });
    // Cleared so that adding the texts leaves the set unmarked, as a freshly made design.
    set.SetModified(false);
}

std::vector<uint8_t> MakeSingleSampleDesignFile()
{
    std::unique_ptr<TModelSet> set(SingleEditionProfile().NewModelSet());
    BuildSingleSampleDesign(*set);
    TMemoryStream stream;
    // The written stream is the whole design file, so the single edition's classes must already be
    // registered.
    set->WriteToStream(stream);
    return stream.Bytes();
}
