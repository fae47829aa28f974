#pragma once
#include "core/Columns.h"
#include "core/Serv.h"
#include "core/ServRows.h"
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vandrel {

// The received servers, the rows shown, the selection and the type filter. The list changes
// only by the names below; what is derived from the records (the shown rows, the address
// indexes, the shown players) follows a listing's new records and ping answers one by one and
// is rebuilt only after other changes (a sort, a new filter, a new listing).
class ServerList {
  public:
    // The records as received (and sorted, once the user sorts).
    const ServRows& servs() const { return servs_; }
    // The records the filter shows, as the last catch-up left them.
    const ServRows& shownServs() const { return shown_; }
    // The selected row of shownServs, -1 for none. It may lie past their end while a listing
    // arrives: hasSelection says whether it names a row.
    int32_t selIndex() const { return selIndex_; }
    // The address of the row selected last, which the selection follows into the next listing.
    const std::string& selAddress() const { return selAddress_; }
    uint8_t filterMask() const { return filterMask_; } // a set bit hides that game type
    // Beside the type filter: servers without players, and full ones, hidden.
    bool hideEmpty() const { return hideEmpty_; }
    bool hideFull() const { return hideFull_; }

    // A record of the listing, at the end.
    void append(Server serv);
    // No records: a new listing is asked for, or the master is gone.
    void clear();
    // The ping answer of record `index` of servs.
    void setPing(size_t index, int32_t ping);
    // The ping answer of an address, for every record of it in servs; the index of the last
    // one, -1 when there is none.
    int32_t setPingOf(const std::string& ip, int32_t ping);
    // The records in the order of the column (core/Sorting.h).
    void sort(Column column, bool descending);
    void setFilterMask(uint8_t mask) { filterMask_ = mask; }
    void setHideEmpty(bool hide) { hideEmpty_ = hide; }
    void setHideFull(bool hide) { hideFull_ = hide; }
    // The user picks a row of shownServs; a row that is shown gives the address to follow.
    void select(int32_t row);
    // Nothing selected (start-up); the address stays.
    void deselect() { selIndex_ = -1; }
    // The step before each redraw: the shown rows catch up with the records and the filter;
    // with `restoreSelection` (no listing under way) the selection goes back to the row of its
    // address, or to the first row. Without shown rows nothing is selected.
    void catchUp(bool restoreSelection);

    bool filterServ(const std::string& type) const;
    // The server passes every filter: a row of shownServs.
    bool shows(const Server& serv) const;
    int32_t shownRowOf(const std::string& ip) const;
    int32_t servIndexOf(const std::string& ip) const;
    // selIndex names a row of shownServs.
    bool hasSelection() const;
    const Server& selected() const { return shown_[size_t(selIndex_)]; }
    // playerTotal of shownServs, kept as the rows change.
    int32_t shownPlayers() const { return shownPlayers_; }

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
    void filterShown();
    void rebuildShown();
    void appendShown(size_t from);

    ServRows servs_;
    ServRows shown_;
    int32_t selIndex_ = -1;
    std::string selAddress_;
    uint8_t filterMask_ = 0;
    bool hideEmpty_ = false, hideFull_ = false;

    Seen servsSeen_;       // what shown_ was built from
    uint8_t maskSeen_ = 0; // the filter it was built with
    bool hideEmptySeen_ = false, hideFullSeen_ = false;
    std::vector<int32_t> shownIndex_; // servs_ index -> its row in shown_, or -1
    int32_t shownPlayers_ = 0;
    mutable AddressIndex servsIndex_, shownAddressIndex_;
};

int32_t playerTotal(const std::vector<Server>& rows);

} // namespace vandrel
