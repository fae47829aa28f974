#pragma once
#include "core/Serv.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vandrel {

bool s1biggers2(const std::string& a, const std::string& b);

void SortByHostAscending(std::vector<TServ>& s);
void SortByHostDescending(std::vector<TServ>& s);
void SortByMapAscending(std::vector<TServ>& s);
void SortByMapDescending(std::vector<TServ>& s);
void SortByTypeAscending(std::vector<TServ>& s);
void SortByTypeDescending(std::vector<TServ>& s);
void SortByLoadAscending(std::vector<TServ>& s);
void SortByLoadDescending(std::vector<TServ>& s);
void SortByIPAscending(std::vector<TServ>& s);
void SortByIPDescending(std::vector<TServ>& s);
void SortByPingAscending(std::vector<TServ>& s);
void SortByPingDescending(std::vector<TServ>& s);

constexpr int kSections = 6;
constexpr int kArrowHidden = -9;

// Per header section: 0 unsorted, 1 last sorted ascending, 2 descending.
using SortStates = std::array<uint8_t, kSections>;

// A click on section k: updates the state and sorts `servs` by that column.
void sortSectionClick(SortStates& state, int k, std::vector<TServ>& servs);

struct ArrowPlaces {
    int up = kArrowHidden;   // left of ArrowUp on the header
    int down = kArrowHidden; // left of ArrowDown
};

// Arrow positions from the state and the current section widths.
ArrowPlaces UpdateArrows(const SortStates& state, const std::array<int, kSections>& widths);

} // namespace vandrel
