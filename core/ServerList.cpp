#include "core/ServerList.h"
#include <array>
#include <string_view>

namespace vandrel {

namespace {
struct TypeBit {
    std::string_view name;
    uint8_t bit;
};
constexpr std::array<TypeBit, 6> kTypeBits{
    {{"DM", 1}, {"TDM", 2}, {"CTF", 4}, {"RAIL", 8}, {"PRAC", 16}, {"DOM", 32}}};

int32_t lastIndexOf(const std::vector<TServ>& list, const std::string& ip) {
    int32_t result = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].ip == ip) result = int32_t(i);
    return result;
}
} // namespace

bool ServerList::filterServ(const std::string& type) const {
    bool shown = true;
    for (const auto& t : kTypeBits)
        if (type == t.name && (FilterMask & t.bit)) shown = false;
    return shown;
}

void ServerList::FilterServs() {
    // Runs at every redraw: assign over the old rows so their strings keep their storage.
    size_t n = 0;
    for (const auto& s : Servs) {
        if (!filterServ(s.type)) continue;
        if (n < ShownServs.size())
            ShownServs[n] = s;
        else
            ShownServs.push_back(s);
        ++n;
    }
    ShownServs.resize(n);
}

int32_t ServerList::ip2serv(const std::string& ip) const {
    return lastIndexOf(ShownServs, ip);
}
int32_t ServerList::ip2servEx(const std::string& ip) const {
    return lastIndexOf(Servs, ip);
}

bool ServerList::hasSelection() const {
    // Any negative index is refused, not only -1: none names a row.
    return SelIndex >= 0 && SelIndex <= int32_t(ShownServs.size()) - 1;
}

int32_t PlayerTotal(const std::vector<TServ>& rows) {
    int32_t total = 0;
    for (const auto& r : rows) {
        // An empty load never comes from the framer; count it as nothing.
        if (!r.load.empty()) total += int32_t(uint8_t(r.load[0])) - '0';
    }
    return total;
}

} // namespace vandrel
