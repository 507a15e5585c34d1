/*
 * Small helpers for building expected component-stream bytes and searching written bytes for them.
 */
#include "support/StreamBytes.h"
#include <algorithm>

std::vector<uint8_t> ShortStr(const std::string& text)
{
    // The length takes a single byte, so it wraps past 255: a 300-character text gets the length
    // byte 44.
    std::vector<uint8_t> out{uint8_t(text.size())};
    for (char c : text)
        out.push_back(uint8_t(c));
    return out;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        for (uint8_t b : p)
            out.push_back(b);
    return out;
}

bool ContainsBytes(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& needle)
{
    // An empty needle matches at the start, so it always counts as found.
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}
