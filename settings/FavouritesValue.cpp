/*
 * Writes the favourites as one text and reads them back. Formatting escapes the bytes in names
 * that would clash with the separators, so parsing can cut at each ";" first and undo the escapes
 * afterwards, in the name alone. An entry counts only if its address, port and time all pass their
 * checks, and a bad one does not stop those after it.
 */
#include "settings/FavouritesValue.h"
#include <charconv>
#include <optional>

namespace vandrel {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";

// Bytes from 0x80 up pass unchanged. "%" is escaped too, or a name holding "%41" literally would
// come back as "A".
bool escaped(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%' || c == ';';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The whole text must be the number: "80x", an empty text or an overflow fails.
template <class T> bool number(std::string_view text, T& value) {
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && err == std::errc() && end == text.data() + text.size();
}

// A "%" not followed by two hex digits stays as it is.
std::string unescape(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = i + 2 < text.size() && text[i] == '%' ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0) {
            name += text[i];
            continue;
        }
        // For "%3B", 3 and 11 give 59, which is ";".
        name += char(high << 4 | low);
        i += 2;
    }
    return name;
}

std::optional<Favourite> entry(std::string_view text) {
    const size_t colon = text.find(':');
    const size_t space = text.find(' ');
    // The first colon must precede the first space, which also keeps the port's length below from
    // wrapping; later colons belong to the name.
    if (colon == std::string_view::npos || space == std::string_view::npos || colon > space)
        return std::nullopt;
    Favourite f;
    f.address = std::string(text.substr(0, colon));
    if (!isDottedIPv4(f.address)) return std::nullopt;
    unsigned port = 0;
    if (!number(text.substr(colon + 1, space - colon - 1), port) || port == 0 || port > 65535)
        return std::nullopt;
    f.port = uint16_t(port);
    text.remove_prefix(space + 1);
    const size_t nameAt = text.find(' ');
    // Without a second space, all that is left is read as the time and no name is set.
    if (!number(text.substr(0, nameAt), f.lastSeen) || f.lastSeen < 0) return std::nullopt;
    if (nameAt != std::string_view::npos) f.name = unescape(text.substr(nameAt + 1));
    return f;
}
} // namespace

std::string formatFavourites(const std::vector<Favourite>& favourites) {
    std::string text;
    for (const Favourite& f : favourites) {
        text += f.address + ':' + std::to_string(f.port) + ' ' + std::to_string(f.lastSeen) + ' ';
        for (char c : f.name) {
            if (!escaped(static_cast<unsigned char>(c))) {
                text += c;
                continue;
            }
            text += '%';
            text += kHex[static_cast<unsigned char>(c) >> 4];
            text += kHex[c & 0xF];
        }
        text += ';';
    }
    return text;
}

std::vector<Favourite> parseFavourites(std::string_view text) {
    std::vector<Favourite> favourites;
    while (!text.empty()) {
        const size_t end = text.find(';');
        if (auto f = entry(text.substr(0, end))) favourites.push_back(std::move(*f));
        // A last entry without its ";" has been read by now.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return favourites;
}

} // namespace vandrel
