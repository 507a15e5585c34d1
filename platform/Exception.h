#pragma once
// The exception every layer of the program throws. Its message is the text
// shown to the user (already translated where the thrower translates).
#include "platform/text/AnsiString.h"
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
    // The message ends in a name the user may copy (a path, a file name):
    // the error box shows it without the full stop it gives a sentence.
    bool EndsInName = false;
};
