/*
 * Gathers typed letters into a search text and selects the first matching row, going round the
 * table at most once from a start that depends on the selection.
 */
#include "app/TypeToFind.h"
#include "core/ColourCodes.h"
#include "core/Cp1251.h"
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace vandrel {

namespace {
bool sameLetterOnly(const std::string& text) {
    return text.size() > 1 && std::all_of(text.begin(), text.end(), [&](char c) {
               return cp1251Lower(uint8_t(c)) == cp1251Lower(uint8_t(text[0]));
           });
}
} // namespace

bool TypeToFind::typed(const std::string& text) {
    if (text.empty()) return false;
    const uint32_t now = clock_.now();
    // The unsigned difference survives the clock's wrap: from 0xFFFFFF00 to 0x100 is 512 ms, so
    // the search goes on.
    const bool goesOn = !typed_.empty() && int32_t(now - typedAt_) <= int32_t(kPauseMs);
    if (!goesOn && text[0] == ' ') return false;
    if (!goesOn) typed_.clear();
    typed_.append(text, 0, kMaxTyped - std::min(typed_.size(), kMaxTyped));
    typedAt_ = now;

    const auto rows = table_.rows();
    const int n = int(rows.size());
    // "aa" looks for "a", so repeating a letter steps through its names.
    const bool cycle = sameLetterOnly(typed_);
    const std::string_view wanted = cycle ? std::string_view(typed_).substr(0, 1) : typed_;
    // A new search and the next of the same letter begin below the selection; more letters
    // first try the selected name itself.
    const int selected = list_.selIndex() >= 0 && list_.selIndex() < n ? list_.selIndex() : -1;
    // With row 3 selected, "a" starts at row 4, "ab" at row 3.
    const int from = selected < 0 ? 0 : typed_.size() == 1 || cycle ? selected + 1 : selected;
    for (int k = 0; k < n; ++k) {
        const int row = (from + k) % n;
        if (beginsWithCaseless(stripColourCodes(rows[size_t(row)].hostname), wanted)) {
            table_.selectRow(row);
            break;
        }
    }
    // Taken even when no name matches.
    return true;
}

} // namespace vandrel
