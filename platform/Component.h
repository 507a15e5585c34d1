#pragma once
// Base of every object that is owned, named and read from or written to a
// component stream.
#include "platform/AnsiString.h"
#include <vector>

class TFiler;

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

    AnsiString Name;
    int Tag = 0;

private:
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    bool FLoading = false;
};
