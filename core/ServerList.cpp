/*
 * Holds the received records and derives from them the rows that pass the filters. Appends, pings
 * and filter changes touch only the records or the flags; catchUp then brings the shown rows,
 * their player total and the selection up to date, so it must run before those are read. Epoch and
 * size tell it whether adding the new rows is enough or a rebuild is due. Address lookups keep
 * their own indexes, which catch up when asked.
 */
#include "core/ServerList.h"
#include "core/Sorting.h"
#include <array>
#include <string_view>
#include <utility>

namespace vandrel {

namespace {
struct TypeBit {
    std::string_view name;
    uint8_t bit;
};
constexpr std::array<TypeBit, 6> kTypeBits{
    {{"DM", 1}, {"TDM", 2}, {"CTF", 4}, {"RAIL", 8}, {"PRAC", 16}, {"DOM", 32}}};
} // namespace

bool ServerList::filterServ(const std::string& type) const {
    bool shown = true;
    // A set bit hides its type: mask 5 hides DM and CTF. A type not in the table is shown whatever
    // the mask.
    for (const auto& t : kTypeBits)
        if (type == t.name && (filterMask_ & t.bit)) shown = false;
    return shown;
}

bool ServerList::shows(const Server& serv) const {
    return filterServ(serv.type) && !(hideEmpty_ && noPlayers(serv)) && !(hideFull_ && full(serv));
}

void ServerList::append(Server serv) {
    servs_.push_back(std::move(serv));
}

void ServerList::clear() {
    servs_.clear();
}

void ServerList::sort(Column column, bool descending) {
    // changeAll starts a new epoch, so the next catchUp rebuilds the shown rows in the new order.
    servs_.changeAll([&](std::vector<Server>& rows) { sortByColumn(rows, column, descending); });
}

void ServerList::select(int32_t row) {
    selIndex_ = row;
    // A row out of range leaves the old address in place, and a restoring catchUp returns to that.
    if (hasSelection()) selAddress_ = shown_[size_t(row)].ip;
}

void ServerList::catchUp(bool restoreSelection) {
    // Comes first, because the address is looked up among the rows it leaves.
    filterShown();
    if (restoreSelection) {
        selIndex_ = shownRowOf(selAddress_);
        if (selIndex_ == -1) selIndex_ = 0;
    }
    if (shown_.empty()) selIndex_ = -1;
}

// A listing's new records and ping answers are taken over one by one; a full rebuild follows
// only other changes.
void ServerList::filterShown() {
    const bool servsGrew = servs_.epoch() == servsSeen_.epoch && servs_.size() >= servsSeen_.size;
    const bool sameFilter =
        filterMask_ == maskSeen_ && hideEmpty_ == hideEmptySeen_ && hideFull_ == hideFullSeen_;
    if (!servsGrew || !sameFilter) {
        rebuildShown();
    } else {
        for (size_t i : servs_.updated()) {
            // Records past shownIndex_ are new and are copied below with their present ping;
            // negative entries are hidden. The updates made here change only the ping, so neither
            // the filter's verdict nor shownPlayers_ needs another look.
            if (i >= shownIndex_.size() || shownIndex_[i] < 0) continue;
            shown_.update(size_t(shownIndex_[i]), [&](Server& row) { row = servs_[i]; });
        }
        appendShown(servsSeen_.size);
    }
    // Cleared only now that the loop above has used them; for shown_ this keeps its own list of
    // updates from growing.
    servs_.takeUpdated();
    shown_.takeUpdated();
    servsSeen_ = {servs_.epoch(), servs_.size()};
    maskSeen_ = filterMask_;
    hideEmptySeen_ = hideEmpty_;
    hideFullSeen_ = hideFull_;
}

void ServerList::rebuildShown() {
    shownIndex_.assign(servs_.size(), -1);
    shownPlayers_ = 0;
    // Assign over the old rows so their strings keep their storage.
    shown_.changeAll([&](std::vector<Server>& shown) {
        size_t n = 0;
        for (size_t i = 0; i < servs_.size(); ++i) {
            if (!shows(servs_[i])) continue;
            if (n < shown.size())
                shown[n] = servs_[i];
            else
                shown.push_back(servs_[i]);
            // With the second of three records hidden, shownIndex_ becomes 0, -1, 1.
            shownIndex_[i] = int32_t(n++);
            shownPlayers_ += playerCount(servs_[i]);
        }
        shown.resize(n);
    });
}

void ServerList::appendShown(size_t from) {
    for (size_t i = from; i < servs_.size(); ++i) {
        if (!shows(servs_[i])) {
            shownIndex_.push_back(-1);
            continue;
        }
        // Noted before the push, while shown_.size() is still the new row's number.
        shownIndex_.push_back(int32_t(shown_.size()));
        shown_.push_back(servs_[i]);
        shownPlayers_ += playerCount(servs_[i]);
    }
}

// Reads only the records added since the last call, or all of them after a new epoch. For the
// addresses X, Y, X, `last` holds X at 2 and Y at 1, and `before` is -1, -1, 0. Pings leave it
// valid, as it depends on addresses alone.
int32_t ServerList::AddressIndex::find(const ServRows& rows, const std::string& ip) {
    if (rows.epoch() != seen.epoch || rows.size() < seen.size) {
        last.clear();
        before.clear();
        seen = {rows.epoch(), 0};
    }
    // Later records win: the last record with the address is the one found.
    for (size_t i = seen.size; i < rows.size(); ++i) {
        const auto [at, fresh] = last.try_emplace(rows[i].ip, int32_t(i));
        before.push_back(fresh ? -1 : std::exchange(at->second, int32_t(i)));
    }
    seen.size = rows.size();
    const auto found = last.find(ip);
    return found == last.end() ? -1 : found->second;
}

// Though const, a lookup may extend the mutable index, so calls must not run concurrently.
int32_t ServerList::shownRowOf(const std::string& ip) const {
    return shownAddressIndex_.find(shown_, ip);
}
int32_t ServerList::servIndexOf(const std::string& ip) const {
    return servsIndex_.find(servs_, ip);
}

bool ServerList::hasSelection() const {
    // Any negative index is refused, not only -1: none names a row.
    return selIndex_ >= 0 && selIndex_ <= int32_t(shown_.size()) - 1;
}

// `index` must be below servs_.size(); it is not checked.
void ServerList::setPing(size_t index, int32_t ping) {
    servs_.update(index, [ping](Server& s) { s.ping = ping; });
}

int32_t ServerList::setPingOf(const std::string& ip, int32_t ping) {
    // Also brings servsIndex_.before up to date, which the loop then follows from the last record
    // back to the first.
    const int32_t last = servIndexOf(ip);
    for (int32_t i = last; i >= 0; i = servsIndex_.before[size_t(i)])
        setPing(size_t(i), ping);
    return last;
}

int32_t playerTotal(const std::vector<Server>& rows) {
    int32_t total = 0;
    for (const auto& r : rows)
        total += playerCount(r);
    return total;
}

} // namespace vandrel
