/*
 * Implements name comparison and the table lookups. Each table holds its own properties and points
 * to its parent, so listings and searches walk the chain of parents.
 */
#include "platform/streams/PropertyTable.h"

bool SameText(const AnsiString& a, const AnsiString& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Only ASCII A–Z are folded, so bytes above 127 must match exactly.
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

void ThrowPropertyClassMismatch(const AnsiString& propName)
{
    throw Exception("Property " + propName + " used on an object of another class");
}

TPropertyTable::TPropertyTable(AnsiString className, const TPropertyTable* parent)
    : FClassName(std::move(className)), FParent(parent)
{}

std::vector<const TPropInfo*> TPropertyTable::AllProperties() const
{
    std::vector<const TPropInfo*> out;
    // The recursion puts the base classes' properties first, then this class's in declaration
    // order.
    if (FParent)
        out = FParent->AllProperties();
    for (const TPropInfo& p : FProps)
        out.push_back(&p);
    return out;
}

const TPropInfo* TPropertyTable::Find(const AnsiString& name) const
{
    // The search reaches this table first, so a property here hides a base-class one of the same
    // name.
    for (const TPropertyTable* t = this; t; t = t->FParent)
        for (const TPropInfo& p : t->FProps)
            if (SameText(p.Name, name))
                return &p;
    return nullptr;
}

TPropertyTable& TPropertyTable::Add(TPropInfo info)
{
    FProps.push_back(std::move(info));
    return *this;
}
