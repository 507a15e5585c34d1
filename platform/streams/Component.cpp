/*
 * Maintains the ownership tree: a component made with an owner appends itself to that owner's
 * list. Destruction deletes the children, last first, and then detaches the component from its own
 * owner.
 */
#include "platform/streams/Component.h"
#include "platform/streams/PropertyTable.h"
#include <algorithm>

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Free the owned components; each one detaches itself as it goes.
    while (!FComponents.empty()) {
        // Each child's destructor calls RemoveComponent on this object, which erases it from
        // FComponents, so the loop ends when the list is empty.
        TComponent* c = FComponents.back();
        delete c;
    }
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::Loaded()
{
    FLoading = false;
}

void TComponent::DefineProperties(TFiler&) {}

const TPropertyTable& TComponent::ClassTable()
{
    // Built on the first call. This table has no parent, so it ends every class's chain of tables.
    static const TPropertyTable table =
        TPropertyTable("TComponent").Integer("Tag", &TComponent::GetTag, &TComponent::SetTag);
    return table;
}

const TPropertyTable& TComponent::GetPropertyTable() const
{
    return ClassTable();
}

const AnsiString& TComponent::ClassName() const
{
    return GetPropertyTable().ClassName();
}

void TComponent::InsertComponent(TComponent* c)
{
    c->FOwner = this;
    FComponents.push_back(c);
}

void TComponent::RemoveComponent(TComponent* c)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), c);
    if (it != FComponents.end())
        FComponents.erase(it);
    c->FOwner = nullptr;
}
