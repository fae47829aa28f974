#pragma once
#include "core/Serv.h"
#include "core/ServRows.h"
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vandrel {

// The received servers, the rows shown, the selection and the type filter.
struct ServerList {
    ServRows Servs;
    ServRows ShownServs;
    int32_t SelIndex = -1;
    std::string SelAddress;
    uint8_t FilterMask = 0; // a set bit hides that game type
    // Beside the type filter: servers without players, and full ones, hidden.
    bool hideEmpty = false;
    bool hideFull = false;

    bool filterServ(const std::string& type) const;
    // The server passes every filter: a row of ShownServs.
    bool shows(const TServ& serv) const;
    // Brings ShownServs up to what a rebuild from Servs gives. A listing's new records and ping
    // answers are taken over one by one; a full rebuild follows only other changes (a sort, a
    // new filter, a new listing, rows changed from outside).
    void FilterServs();
    int32_t ip2serv(const std::string& ip) const;
    int32_t ip2servEx(const std::string& ip) const;
    // SelIndex names a row of ShownServs.
    bool hasSelection() const;
    const TServ& selected() const { return ShownServs[size_t(SelIndex)]; }
    // The ping answer of record `index` of Servs.
    void setPing(size_t index, int32_t ping);
    // The ping answer of an address, for every record of it in Servs; the index of the last
    // one, -1 when there is none.
    int32_t setPingOf(const std::string& ip, int32_t ping);
    // PlayerTotal of ShownServs, kept as the rows change.
    int32_t shownPlayers() const;

  private:
    // Where a reader of a list stands: the epoch and size of the list it last saw.
    struct Seen {
        uint64_t epoch = 0;
        size_t size = 0;
    };
    // The last index of each address in a list, and for each record the one before it with
    // the same address (-1 for none), caught up with the list when asked.
    struct AddressIndex {
        Seen seen;
        std::unordered_map<std::string, int32_t> last;
        std::vector<int32_t> before;
        int32_t find(const ServRows& rows, const std::string& ip);
    };
    void rebuildShown();
    void appendShown(size_t from);

    Seen servsSeen_;       // what ShownServs was built from
    Seen shownSeen_;       // ShownServs as FilterServs left it
    uint8_t maskSeen_ = 0; // the filter it was built with
    bool hideEmptySeen_ = false, hideFullSeen_ = false;
    std::vector<int32_t> shownIndex_; // Servs index -> its row in ShownServs, or -1
    int32_t shownPlayers_ = 0;
    mutable AddressIndex servsIndex_, shownAddressIndex_;
};

int32_t PlayerTotal(const std::vector<TServ>& rows);

} // namespace vandrel
