#pragma once
// Building expected component-stream bytes in tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// A short string: its length byte and its bytes.
std::vector<uint8_t> ShortStr(const std::string& text);
// The parts one after another.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts);
// Whether needle occurs in bytes.
bool ContainsBytes(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& needle);
