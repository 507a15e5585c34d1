/*
 * Hands out the objects whose makeup depends on the edition. NewModelSet gives a new set the
 * edition's label-set profile, and NewClipart gives a new clipart the edition's rules. The main
 * edition is an unnamed subclass held as a single function-local static. Its RegisterClasses
 * empties the registry, registers the document classes and then adds the five face template
 * classes.
 */
#include "model/EditionProfile.h"
#include "model/ClipartObject.h"
#include "model/DocumentClasses.h"
#include "model/ModelSet.h"
#include "model/TemplateCD.h"
#include "model/TemplateCDCase.h"
#include "model/TemplateCDSpine.h"
#include "model/TemplateJewelFront.h"
#include "model/TemplateTrayCard.h"
#include "model/TextObject.h"
#include "platform/streams/ClassRegistry.h"

TModelSet* TEditionProfile::NewModelSet(TComponent* owner) const
{
    return new TModelSet(owner, LabelSet());
}

TClipartObject* TEditionProfile::NewClipart() const
{
    // The clipart is made without an owner, so whoever receives it must place or free it.
    auto* clipart = new TClipartObject(nullptr);
    clipart->SetRules(Rules());
    return clipart;
}

namespace {
class TMainEditionProfile : public TEditionProfile {
public:
    AnsiString ProgramName() const override { return "TavruneLite"; }
    const TLabelSetProfile& LabelSet() const override { return TLabelSetProfile::Main(); }
    void RegisterClasses() const override
    {
        // The registry is emptied first so that no class registered by another edition's profile
        // is still found by name while this edition reads.
        UnregisterAllClasses();
        RegisterDocumentClasses();
        // The templates register themselves when made; a set made before
        // this call must still find its templates' classes when it reads.
        for (const TComponentClass* cls :
             {&TTemplateCD::StreamClass(), &TTemplateCDSpine::StreamClass(), &TTemplateCDCase::StreamClass(),
              &TTemplateJewelFront::StreamClass(), &TTemplateTrayCard::StreamClass()})
            RegisterNewClass(*cls);
    }
    TTextObject* NewText() const override { return new TTextObject(nullptr); }
};
}

const TEditionProfile& MainEditionProfile()
{
    // Built on the first call and the same object on every call after it.
    static const TMainEditionProfile profile;
    return profile;
}
