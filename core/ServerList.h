#pragma once
#include "core/Serv.h"
#include <cstdint>
#include <string>
#include <vector>

namespace vandrel {

// The received servers, the rows shown, the selection and the type filter.
struct ServerList {
    std::vector<TServ> Servs;
    std::vector<TServ> ShownServs;
    int32_t SelIndex = -1;
    std::string SelAddress;
    uint8_t FilterMask = 0; // a set bit hides that game type

    bool filterServ(const std::string& type) const;
    void FilterServs();
    int32_t ip2serv(const std::string& ip) const;
    int32_t ip2servEx(const std::string& ip) const;
    // SelIndex names a row of ShownServs.
    bool hasSelection() const;
    const TServ& selected() const { return ShownServs[size_t(SelIndex)]; }
};

int32_t PlayerTotal(const std::vector<TServ>& rows);

} // namespace vandrel
