#pragma once
// Stores value in field when it differs; true when it did, so that a setter
// repaints or relays out only for a real change.
template <typename T>
bool ChangeField(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
