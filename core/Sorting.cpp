#include "core/Sorting.h"

namespace vandrel {

bool s1biggers2(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() > b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return uint8_t(a[i]) > uint8_t(b[i]);
    return false;
}

namespace {

// The one selection sort: `beats(record, candidate)` moves the candidate.
template <typename Beats> void selectionSort(std::vector<TServ>& s, Beats beats) {
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        size_t c = i;
        for (size_t j = i; j < n; ++j)
            if (beats(s[j], s[c])) c = j;
        swapServs(s[c], s[i]);
    }
}

template <std::string TServ::*F> void textAsc(std::vector<TServ>& s) {
    selectionSort(s, [](const TServ& r, const TServ& c) { return s1biggers2(c.*F, r.*F); });
}
template <std::string TServ::*F> void textDesc(std::vector<TServ>& s) {
    selectionSort(s, [](const TServ& r, const TServ& c) { return s1biggers2(r.*F, c.*F); });
}

} // namespace

void SortByHostAscending(std::vector<TServ>& s) {
    textAsc<&TServ::hostname>(s);
}
void SortByHostDescending(std::vector<TServ>& s) {
    textDesc<&TServ::hostname>(s);
}
void SortByMapAscending(std::vector<TServ>& s) {
    textAsc<&TServ::map>(s);
}
void SortByMapDescending(std::vector<TServ>& s) {
    textDesc<&TServ::map>(s);
}
void SortByTypeAscending(std::vector<TServ>& s) {
    textAsc<&TServ::type>(s);
}
void SortByTypeDescending(std::vector<TServ>& s) {
    textDesc<&TServ::type>(s);
}
void SortByLoadAscending(std::vector<TServ>& s) {
    textAsc<&TServ::load>(s);
}
void SortByLoadDescending(std::vector<TServ>& s) {
    textDesc<&TServ::load>(s);
}
void SortByIPAscending(std::vector<TServ>& s) {
    textAsc<&TServ::ip>(s);
}
void SortByIPDescending(std::vector<TServ>& s) {
    textDesc<&TServ::ip>(s);
}

// An unmeasured ping (-1) is below every measured one, 0 included: such rows come first
// ascending and last descending.
void SortByPingAscending(std::vector<TServ>& s) {
    selectionSort(s, [](const TServ& r, const TServ& c) { return r.ping < c.ping; });
}
void SortByPingDescending(std::vector<TServ>& s) {
    selectionSort(s, [](const TServ& r, const TServ& c) { return r.ping > c.ping; });
}

void sortSectionClick(SortStates& state, int k, std::vector<TServ>& servs) {
    using Sort = void (*)(std::vector<TServ>&);
    static constexpr Sort kAsc[kSections] = {SortByHostAscending, SortByMapAscending,
                                             SortByTypeAscending, SortByLoadAscending,
                                             SortByIPAscending,   SortByPingAscending};
    static constexpr Sort kDesc[kSections] = {SortByHostDescending, SortByMapDescending,
                                              SortByTypeDescending, SortByLoadDescending,
                                              SortByIPDescending,   SortByPingDescending};
    if (k < 0 || k >= kSections) return;
    const bool descending = state[size_t(k)] == 1;
    state.fill(0);
    state[size_t(k)] = descending ? 2 : 1;
    (descending ? kDesc : kAsc)[k](servs);
}

ArrowPlaces UpdateArrows(const SortStates& state, const std::array<int, kSections>& widths) {
    static constexpr int kOffset[kSections] = {0, 27, 27, 28, 18, 28};
    ArrowPlaces a;
    int left = 0;
    for (int k = 0; k < kSections; ++k) {
        // Section 0's arrow stands at a fixed 54 over the hostname title.
        const int x = k == 0 ? 54 : left + kOffset[k];
        if (state[size_t(k)] == 1) a.down = x;
        if (state[size_t(k)] == 2) a.up = x;
        left += widths[size_t(k)];
    }
    return a;
}

} // namespace vandrel
