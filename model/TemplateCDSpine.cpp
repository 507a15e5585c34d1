/*
 * Sets up the CD spine template. The constructor gives TRectTemplate the narrow trim size and
 * bleed and registers the kind, and the streaming hooks name the class and create it when a stream
 * is loaded.
 */
#include "model/TemplateCDSpine.h"
#include "platform/streams/PropertyTable.h"

namespace {
TComponent* CreateTemplateCDSpine(TComponent* owner)
{
    return new TTemplateCDSpine(owner);
}
}  // namespace

// The kind is registered again at every construction.
TTemplateCDSpine::TTemplateCDSpine(TComponent* owner) : TRectTemplate(owner, TMmRect(0, 0, 6, 118), 2.5)
{
    RegisterKind(StreamClass());
}

const TPropertyTable& TTemplateCDSpine::ClassTable()
{
    static const TPropertyTable table("TTemplateCDSpine", &TTemplate::ClassTable());
    return table;
}

const TPropertyTable& TTemplateCDSpine::GetPropertyTable() const
{
    return ClassTable();
}

const TComponentClass& TTemplateCDSpine::StreamClass()
{
    static const TComponentClass cls{"TTemplateCDSpine", &CreateTemplateCDSpine, &TTemplate::StreamClass()};
    return cls;
}
