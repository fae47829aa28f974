/*
 * Orders server records by a column and turns header clicks into sorts. A click picks the
 * direction from the section's state, and ServerList::sort comes back here through sortByColumn.
 * Records appended afterwards stay at the end until the next sort.
 */
#include "core/Sorting.h"
#include <cstring>

namespace vandrel {

bool sortsAfter(const std::string& a, const std::string& b) {
    // A longer text comes after any shorter one, so "9" sorts before "10", but also "b" before
    // "aa".
    if (a.size() != b.size()) return a.size() > b.size();
    // Byte by byte, unsigned: the first that differs decides.
    return std::memcmp(a.data(), b.data(), a.size()) > 0;
}

namespace {

// The one selection sort: `beats(record, candidate)` moves the candidate.
template <typename Beats> void selectionSort(std::vector<Server>& s, Beats beats) {
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        size_t c = i;
        // `beats` is strict for both kinds of key, so of equal records the earliest stays the
        // candidate.
        for (size_t j = i; j < n; ++j)
            if (beats(s[j], s[c])) c = j;
        swapServs(s[c], s[i]);
    }
}

// `after(a, b)`: a comes after b ascending.
template <typename After> void sortBy(std::vector<Server>& s, bool descending, After after) {
    // Descending picks the greatest remaining record each pass; ascending swaps the arguments to
    // pick the least.
    if (descending)
        selectionSort(s, after);
    else
        selectionSort(s, [&](const Server& r, const Server& c) { return after(c, r); });
}

} // namespace

void sortByColumn(std::vector<Server>& s, Column column, bool descending) {
    // A null member pointer means the ping column, where an unmeasured -1 comes first ascending.
    const auto field = columnSpec(column).field;
    if (field)
        sortBy(s, descending, [field](const Server& a, const Server& b) {
            return sortsAfter(a.*field, b.*field);
        });
    else
        sortBy(s, descending, [](const Server& a, const Server& b) { return a.ping > b.ping; });
}

void sortSectionClick(SortStates& state, int k, ServerList& list) {
    if (k < 0 || k >= kSections) return;
    // Read before the fill wipes it. Repeated clicks on one section give 1, 2, 1; another section
    // starts at 1.
    const bool descending = state[size_t(k)] == 1;
    state.fill(0);
    state[size_t(k)] = descending ? 2 : 1;
    list.sort(Column(k), descending);
}

} // namespace vandrel
