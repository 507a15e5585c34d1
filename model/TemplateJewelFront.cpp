/*
 * Sets up the jewel-case front template. The constructor gives TRectTemplate the square trim size
 * and bleed and registers the kind, and the streaming hooks name the class and create it when a
 * stream is read.
 */
#include "model/TemplateJewelFront.h"
#include "platform/streams/PropertyTable.h"

namespace {
TComponent* CreateTemplateJewelFront(TComponent* owner)
{
    return new TTemplateJewelFront(owner);
}
}  // namespace

// The kind is registered again at every construction.
TTemplateJewelFront::TTemplateJewelFront(TComponent* owner) : TRectTemplate(owner, TMmRect(0, 0, 121, 121), 5.0)
{
    RegisterKind(StreamClass());
}

const TPropertyTable& TTemplateJewelFront::ClassTable()
{
    static const TPropertyTable table("TTemplateJewelFront", &TTemplate::ClassTable());
    return table;
}

const TPropertyTable& TTemplateJewelFront::GetPropertyTable() const
{
    return ClassTable();
}

const TComponentClass& TTemplateJewelFront::StreamClass()
{
    static const TComponentClass cls{"TTemplateJewelFront", &CreateTemplateJewelFront, &TTemplate::StreamClass()};
    return cls;
}
