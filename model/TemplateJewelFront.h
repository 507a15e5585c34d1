#pragma once
// The jewel-case front card: 121 x 121 mm with 5 mm of bleed.
#include "model/RectTemplate.h"

class TTemplateJewelFront : public TRectTemplate {
public:
    explicit TTemplateJewelFront(TComponent* owner = nullptr);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override;
    static const TComponentClass& StreamClass();
};
