#pragma once
// The edition a process runs as, chosen once at start: which classes design
// files may name, what a label set is made of, the rules its faces and
// pictures follow, and which class a new text is. The main program and the
// single-edition program each have one; tests switch between them.
#include "model/LabelSetProfile.h"
#include "platform/text/AnsiString.h"

class TClipartObject;
class TComponent;
class TModelSet;
class TTextObject;

class TEditionProfile {
public:
    virtual ~TEditionProfile() = default;

    // The program's name, as its executable is called.
    virtual AnsiString ProgramName() const = 0;
    virtual const TLabelSetProfile& LabelSet() const = 0;
    const TEditionRules& Rules() const { return *LabelSet().Rules; }
    // Empties the streaming class registry and registers exactly the
    // classes the edition's design files and clipboard data may name.
    virtual void RegisterClasses() const = 0;
    // A new text object of the edition's text class.
    virtual TTextObject* NewText() const = 0;
    // A new label set of the edition's faces.
    TModelSet* NewModelSet(TComponent* owner = nullptr) const;
    // A new clipart that follows the edition's rules.
    TClipartObject* NewClipart() const;
};

// The main program's edition.
const TEditionProfile& MainEditionProfile();
