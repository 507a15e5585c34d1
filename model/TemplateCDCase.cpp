/*
 * Sets up the CD case insert template. The constructor gives TRectTemplate the trim size and bleed
 * and registers the kind, and the streaming hooks name the class and create it on load.
 */
#include "model/TemplateCDCase.h"
#include "platform/streams/PropertyTable.h"

namespace {
TComponent* CreateTemplateCDCase(TComponent* owner)
{
    return new TTemplateCDCase(owner);
}
}  // namespace

// The kind is registered again at every construction.
TTemplateCDCase::TTemplateCDCase(TComponent* owner) : TRectTemplate(owner, TMmRect(0, 0, 45, 118), 2.5)
{
    RegisterKind(StreamClass());
}

const TPropertyTable& TTemplateCDCase::ClassTable()
{
    static const TPropertyTable table("TTemplateCDCase", &TTemplate::ClassTable());
    return table;
}

const TPropertyTable& TTemplateCDCase::GetPropertyTable() const
{
    return ClassTable();
}

const TComponentClass& TTemplateCDCase::StreamClass()
{
    static const TComponentClass cls{"TTemplateCDCase", &CreateTemplateCDCase, &TTemplate::StreamClass()};
    return cls;
}
