#pragma once
#include "core/Serv.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vandrel {

bool s1biggers2(const std::string& a, const std::string& b);

void SortByHost1(std::vector<TServ>& s);
void SortByHost2(std::vector<TServ>& s);
void SortByMap1(std::vector<TServ>& s);
void SortByMap2(std::vector<TServ>& s);
void SortByType1(std::vector<TServ>& s);
void SortByType2(std::vector<TServ>& s);
void SortByLoad1(std::vector<TServ>& s);
void SortByLoad2(std::vector<TServ>& s);
void SortByIP1(std::vector<TServ>& s);
void SortByIP2(std::vector<TServ>& s);
void SortByPing1(std::vector<TServ>& s);
void SortByPing2(std::vector<TServ>& s);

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
