#pragma once
// The case insert of a CD: 45 x 118 mm with 2.5 mm of bleed.
#include "model/RectTemplate.h"

class TTemplateCDCase : public TRectTemplate {
public:
    explicit TTemplateCDCase(TComponent* owner = nullptr);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override;
    static const TComponentClass& StreamClass();
};
