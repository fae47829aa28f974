#pragma once
#include "core/Columns.h"
#include "core/Serv.h"
#include "core/ServerList.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vandrel {

bool sortsAfter(const std::string& a, const std::string& b);

// A selection sort by the column: among equal keys the earlier record wins a pass, and the
// exchange may move the record it displaces behind its equals.
void sortByColumn(std::vector<Server>& s, Column column, bool descending);

// Per header section: 0 unsorted, 1 last sorted ascending, 2 descending.
using SortStates = std::array<uint8_t, kSections>;

// A click on section k: updates the state and sorts the list's records by that column.
void sortSectionClick(SortStates& state, int k, ServerList& list);

} // namespace vandrel
