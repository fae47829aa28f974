/*
 * Converts IPv4 addresses between dotted text and a number with the first group in its top byte;
 * parsing and printing undo each other.
 */
#include "net/HostAddress.h"

namespace vandrel {

std::optional<uint32_t> dottedAddress(const std::string& text) {
    uint32_t address = 0;
    size_t i = 0;
    for (int group = 0; group < 4; ++group) {
        if (group > 0 && (i >= text.size() || text[i++] != '.')) return std::nullopt;
        const size_t start = i;
        uint32_t value = 0;
        // At most three digits are taken, so value stays below 1000; a fourth fails the dot or end
        // check.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3)
            value = value * 10 + uint32_t(text[i++] - '0');
        const size_t digits = i - start;
        if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return std::nullopt;
        address = address << 8 | value;
    }
    if (i != text.size()) return std::nullopt;
    return address;
}

std::string dottedText(uint32_t address) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (shift != 24) text += '.';
        // The shift binds before the mask: 0x01020304 at shift 16 gives 2.
        text += std::to_string(address >> shift & 0xFF);
    }
    return text;
}

bool isUnicastHost(uint32_t address) {
    const uint32_t first = address >> 24;
    // Loopback and private ranges pass too.
    return first != 0 && first < 224;
}

} // namespace vandrel
