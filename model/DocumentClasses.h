#pragma once
// The classes that design files and clipboard data name, registered for
// streaming in one place: the program, the tools, the tests, the fuzz
// targets and the benchmarks all call this, so they read the same files.

// Registers, in order, the label set, the label face, the graphic object
// base and its three kinds. Calling it again changes nothing.
void RegisterDocumentClasses();
