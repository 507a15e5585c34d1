#pragma once
// Base of every object that is owned, named and read from or written to a
// component stream.
//
// A streamable class:
//  - declares its published properties in a static ClassTable() whose parent
//    is its base class's ClassTable(), and overrides GetPropertyTable() to
//    return it (see PropertyTable.h);
//  - defines its custom properties in DefineProperties(TFiler&) (see Filer.h);
//    whether it calls the base class's DefineProperties is its own choice;
//  - is registered under its table's class name (ClassRegistry.h) when the
//    reader must create it by name.
// While a stream is read into a component, IsLoading() is true; when the
// whole root has been read, the reader calls Loaded() on every component it
// read, in reading order.
#include "platform/text/AnsiString.h"
#include <memory>
#include <vector>

class TFiler;
class TPropertyTable;

class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::vector<TComponent*>& Components() const { return FComponents; }

    // True from the start of a stream read into this component until Loaded.
    bool IsLoading() const { return FLoading; }
    void SetLoading(bool loading) { FLoading = loading; }

    // Called by the stream reader after all properties were read.
    virtual void Loaded();
    // Declares the component's custom stream properties.
    virtual void DefineProperties(TFiler& filer);

    // The published properties of TComponent: Tag (integer, default 0).
    static const TPropertyTable& ClassTable();
    // The published properties of the object's class, which also name it.
    virtual const TPropertyTable& GetPropertyTable() const;
    // The class name streams carry: the property table's class name.
    const AnsiString& ClassName() const;

    // Expires when the component is destroyed: lets a holder tell whether a
    // component it remembers still exists.
    std::weak_ptr<const void> Liveness() const { return FAlive; }

    int GetTag() const { return Tag; }
    void SetTag(int value) { Tag = value; }

    AnsiString Name;
    int Tag = 0;

private:
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    bool FLoading = false;
    std::shared_ptr<const void> FAlive = std::make_shared<char>(0);
};
