/*
 * Defines the single edition's profile: its program name, its label-set profile and rules, the
 * text class it creates, and the classes that may be created by name. Each class entry is a
 * function-local static built on first use. Each factory either takes the single edition's
 * label-set profile or sets the single edition's rules on the new object, so objects read from a
 * design follow this edition. RegisterClasses empties the registry before registering, so after
 * the call only this edition's entries resolve.
 */
#include "single-edition/SingleEditionProfile.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/GraphicObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "model/TemplateCD.h"
#include "model/TemplateJewelFront.h"
#include "model/TemplateTrayCard.h"
#include "platform/streams/ClassRegistry.h"
#include "single-edition/TextObject.h"

const char* const SingleSampleDesignResource = ":/single-sample/SingleSampleDesign.tvd";

const TEditionRules& SingleEditionRules()
{
    return TEditionRules::Single();
}

const TLabelSetProfile& SingleLabelSetProfile()
{
    return TLabelSetProfile::Single();
}

namespace {
// The classes the single edition creates by name, each made under its rules.
const TComponentClass& SetClass()
{
    // A set created by name is built with the single edition's label-set profile and no other.
    static const TComponentClass cls{
        "TModelSet", [](TComponent* owner) -> TComponent* { return new TModelSet(owner, SingleLabelSetProfile()); }};
    return cls;
}

const TComponentClass& FaceClass()
{
    static const TComponentClass cls{"TModel", [](TComponent* owner) -> TComponent* {
                                         auto* face = new TModel(owner);
                                         face->SetRules(SingleEditionRules());
                                         return face;
                                     }};
    return cls;
}

const TComponentClass& BackgroundClass()
{
    static const TComponentClass cls{"TBackgroundObject",
                                     [](TComponent* owner) -> TComponent* {
                                         auto* picture = new TBackgroundObject(owner);
                                         picture->SetRules(SingleEditionRules());
                                         return picture;
                                     },
                                     &TGraphicObject::StreamClass()};
    return cls;
}

const TComponentClass& ClipartClass()
{
    static const TComponentClass cls{"TClipartObject",
                                     [](TComponent* owner) -> TComponent* {
                                         auto* picture = new TClipartObject(owner);
                                         picture->SetRules(SingleEditionRules());
                                         return picture;
                                     },
                                     &BackgroundClass()};
    return cls;
}

// A picture class of the class library; never created from a stream.
const TComponentClass& BitmapClass()
{
    static const TComponentClass cls{"TBitmap", nullptr};
    return cls;
}

class TSingleEditionProfile : public TEditionProfile {
public:
    AnsiString ProgramName() const override { return "CDCoverwrightVudo"; }
    const TLabelSetProfile& LabelSet() const override { return SingleLabelSetProfile(); }
    void RegisterClasses() const override
    {
        // Clearing first removes any classes registered before, such as another edition's, so a
        // name can only resolve to an entry from the list below.
        UnregisterAllClasses();
        for (const TComponentClass* cls :
             {&SetClass(), &FaceClass(), &TGraphicObject::StreamClass(), &BackgroundClass(), &ClipartClass(),
              &single::TTextObject::StreamClass(), &BitmapClass(), &TTemplate::StreamClass(),
              &TTemplateCD::StreamClass(), &TTemplateJewelFront::StreamClass(), &TTemplateTrayCard::StreamClass()})
            RegisterNewClass(*cls);
    }
    // Created with no owner, so the caller is the one that must keep and free the object.
    TTextObject* NewText() const override { return new single::TTextObject(nullptr); }
};
}

const TEditionProfile& SingleEditionProfile()
{
    // One profile object for the program's lifetime, built on the first call and returned by every
    // later call.
    static const TSingleEditionProfile profile;
    return profile;
}
