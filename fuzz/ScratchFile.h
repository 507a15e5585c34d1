#pragma once
// A file in the temporary folder that a fuzz target writes each input to,
// for the code under test that reads files by name. It is removed at exit.
#include <cstddef>
#include <cstdint>
#include <string>

// The file's path: $TMPDIR (or /tmp), the target's name and the process id.
const std::string& ScratchFile(const char* targetName);
// Writes the input to the file; false when that failed.
bool WriteScratch(const char* targetName, const uint8_t* data, size_t size);
