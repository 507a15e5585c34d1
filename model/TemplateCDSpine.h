#pragma once
// The spine strip of a CD case: 6 x 118 mm with 2.5 mm of bleed.
#include "model/RectTemplate.h"

class TTemplateCDSpine : public TRectTemplate {
public:
    explicit TTemplateCDSpine(TComponent* owner = nullptr);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override;
    static const TComponentClass& StreamClass();
};
