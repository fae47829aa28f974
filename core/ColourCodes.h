#pragma once
#include <string>
#include <string_view>

namespace vandrel {

// The colour codes: a caret before any character but a caret makes that character the code of
// what follows; a caret before a caret, or at the end, shows. Calls shown(character, code) for
// each character the text shows, in order, with the code in force ('7', the row's own colour,
// before the first).
template <class Shown> void forEachShown(std::string_view text, Shown&& shown) {
    char code = '7';
    bool pending = false;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '^' && i + 1 < n && text[i + 1] != '^') {
            pending = true;
        } else if (pending) {
            code = text[i];
            pending = false;
        } else {
            shown(text[i], code);
        }
    }
}

std::string stripColourCodes(const std::string& text);
std::string webName(const std::string& text);

} // namespace vandrel
