#pragma once
// The server list set up as a test needs it, through the list's own changes.
#include "core/ServerList.h"
#include <cstddef>
#include <vector>

namespace vandrel::test {

// The list's records replaced by these, as a new listing brings them.
inline void setRecords(ServerList& list, const std::vector<Server>& rows) {
    list.clear();
    for (const Server& row : rows)
        list.append(row);
}

inline ServerList listOf(const std::vector<Server>& rows) {
    ServerList list;
    setRecords(list, rows);
    return list;
}

// The list's first `n` records alone, as a shorter listing gives them.
inline void keepFirst(ServerList& list, size_t n) {
    const ServRows& servs = list.servs();
    setRecords(list, std::vector<Server>(servs.begin(), servs.begin() + ptrdiff_t(n)));
}

// ... and shown, as the step before a redraw leaves them while a listing arrives.
inline void showRecords(ServerList& list, const std::vector<Server>& rows) {
    setRecords(list, rows);
    list.catchUp(false);
}

} // namespace vandrel::test
