#include "core/ColourCodes.h"
#include <cstdint>

namespace vandrel {

std::string stripColourCodes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool skip = false;
    for (char c : text) {
        if (skip)
            skip = false;
        else if (c == '^')
            skip = true;
        else
            out += c;
    }
    return out;
}

std::string webName(const std::string& text) {
    std::string s = text;
    const unsigned rounds = uint8_t(text.size()); // an 8-bit count: 256 characters give 0
    // c is 1-based, as in the original string indexing.
    size_t c = 1;
    for (unsigned r = 0; r < rounds; ++r, ++c) {
        if (s.size() > 2 && c < s.size() && s[c - 1] == '^' && s[c] != '^') s.erase(c - 1, 2);
    }
    return s;
}

} // namespace vandrel
