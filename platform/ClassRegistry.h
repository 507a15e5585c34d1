#pragma once
// The streaming class registry: component streams name classes, and the
// reader creates objects of those classes through this table.
#include "platform/AnsiString.h"

class TComponent;

// One registrable class: its name and how to make an instance.
struct TComponentClass {
    const char* Name;
    TComponent* (*Create)(TComponent* owner);
};

// Registers a class. Registering the same class again is harmless; another
// class under a name already taken (case ignored) throws.
void RegisterClass(const TComponentClass& cls);
// The class registered under name (case ignored), or nullptr.
const TComponentClass* FindClass(const AnsiString& name);
// Removes every registration (tests only).
void UnregisterAllClasses();
