#pragma once
// The streaming class registry: component streams name classes, and the
// reader creates objects of those classes through this table.
#include "platform/text/AnsiString.h"

class TComponent;

// One registrable class: its name, how to make an instance (null for a
// class that is never instantiated itself) and its parent class (null when
// the parent is the persistent base, which is never registered).
struct TComponentClass {
    const char* Name;
    TComponent* (*Create)(TComponent* owner);
    const TComponentClass* Parent = nullptr;
};

// Registers a class. Registering the same class again is harmless; another
// class under a name already taken (case ignored) throws.
void RegisterClass(const TComponentClass& cls);
// Registers a class for streaming, then its parent, its parent's parent and
// so on, stopping at the first that is already registered. Registering the
// same class again changes nothing; another class under a name already taken
// throws.
void RegisterNewClass(const TComponentClass& cls);
// The class registered under name (case ignored), or nullptr.
const TComponentClass* FindClass(const AnsiString& name);
// Removes every registration (tests only).
void UnregisterAllClasses();
