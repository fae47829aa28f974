#include "core/ServerList.h"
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
    for (const auto& t : kTypeBits)
        if (type == t.name && (FilterMask & t.bit)) shown = false;
    return shown;
}

bool ServerList::shows(const TServ& serv) const {
    return filterServ(serv.type) && !(hideEmpty && noPlayers(serv)) && !(hideFull && full(serv));
}

void ServerList::FilterServs() {
    const bool servsGrew = Servs.epoch() == servsSeen_.epoch && Servs.size() >= servsSeen_.size;
    const bool shownAsLeft = ShownServs.epoch() == shownSeen_.epoch &&
                             ShownServs.size() == shownSeen_.size && ShownServs.updated().empty();
    const bool sameFilter =
        FilterMask == maskSeen_ && hideEmpty == hideEmptySeen_ && hideFull == hideFullSeen_;
    if (!servsGrew || !shownAsLeft || !sameFilter) {
        rebuildShown();
    } else {
        const ServRows& servs = Servs;
        for (size_t i : servs.updated()) {
            if (i >= shownIndex_.size() || shownIndex_[i] < 0) continue;
            ShownServs.update(size_t(shownIndex_[i]), [&](TServ& row) { row = servs[i]; });
        }
        appendShown(servsSeen_.size);
    }
    Servs.takeUpdated();
    ShownServs.takeUpdated();
    servsSeen_ = {Servs.epoch(), Servs.size()};
    shownSeen_ = {ShownServs.epoch(), ShownServs.size()};
    maskSeen_ = FilterMask;
    hideEmptySeen_ = hideEmpty;
    hideFullSeen_ = hideFull;
}

void ServerList::rebuildShown() {
    const ServRows& servs = Servs;
    // Assign over the old rows so their strings keep their storage.
    std::vector<TServ>& shown = ShownServs.all();
    shownIndex_.assign(servs.size(), -1);
    shownPlayers_ = 0;
    size_t n = 0;
    for (size_t i = 0; i < servs.size(); ++i) {
        if (!shows(servs[i])) continue;
        if (n < shown.size())
            shown[n] = servs[i];
        else
            shown.push_back(servs[i]);
        shownIndex_[i] = int32_t(n++);
        shownPlayers_ += playerCount(servs[i]);
    }
    shown.resize(n);
}

void ServerList::appendShown(size_t from) {
    const ServRows& servs = Servs;
    for (size_t i = from; i < servs.size(); ++i) {
        if (!shows(servs[i])) {
            shownIndex_.push_back(-1);
            continue;
        }
        shownIndex_.push_back(int32_t(ShownServs.size()));
        ShownServs.push_back(servs[i]);
        shownPlayers_ += playerCount(servs[i]);
    }
}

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

int32_t ServerList::ip2serv(const std::string& ip) const {
    return shownAddressIndex_.find(ShownServs, ip);
}
int32_t ServerList::ip2servEx(const std::string& ip) const {
    return servsIndex_.find(Servs, ip);
}

bool ServerList::hasSelection() const {
    // Any negative index is refused, not only -1: none names a row.
    return SelIndex >= 0 && SelIndex <= int32_t(ShownServs.size()) - 1;
}

void ServerList::setPing(size_t index, int32_t ping) {
    Servs.update(index, [ping](TServ& s) { s.ping = ping; });
}

int32_t ServerList::setPingOf(const std::string& ip, int32_t ping) {
    const int32_t last = ip2servEx(ip);
    for (int32_t i = last; i >= 0; i = servsIndex_.before[size_t(i)])
        setPing(size_t(i), ping);
    return last;
}

int32_t ServerList::shownPlayers() const {
    const bool asLeft = ShownServs.epoch() == shownSeen_.epoch &&
                        ShownServs.size() == shownSeen_.size && ShownServs.updated().empty();
    return asLeft ? shownPlayers_ : PlayerTotal(ShownServs);
}

int32_t PlayerTotal(const std::vector<TServ>& rows) {
    int32_t total = 0;
    for (const auto& r : rows)
        total += playerCount(r);
    return total;
}

} // namespace vandrel
