/*
 * Keeps the favourites in an ordered list, with a hash index from address and port to the place in
 * it. Every change must leave the two in step, since lookups take a place from the index straight
 * into the list. Lookups by address alone use the current game port, so setting another port
 * changes which entries they find.
 */
#include "core/Favourites.h"

namespace vandrel {

namespace {
std::string cutName(const std::string& hostname) {
    return hostname.substr(0, Favourites::kMaxName);
}
} // namespace

std::string Favourites::key(const std::string& address, uint16_t port) {
    return address + ':' + std::to_string(port);
}

// The pointer holds only until list_ next gains or loses an entry.
Favourite* Favourites::find(const std::string& ip) {
    const auto at = index_.find(key(ip, gamePort_));
    return at == index_.end() ? nullptr : &list_[at->second];
}

bool Favourites::contains(const std::string& ip) const {
    return !list_.empty() && index_.contains(key(ip, gamePort_));
}

bool Favourites::canAdd(const std::string& ip) const {
    return list_.size() < kMax && isDottedIPv4(ip) && !contains(ip);
}

bool Favourites::add(const Server& serv, int64_t now) {
    if (!canAdd(serv.ip)) return false;
    // Indexed before the push, while list_.size() is still the new entry's place.
    index_.emplace(key(serv.ip, gamePort_), list_.size());
    list_.push_back({serv.ip, gamePort_, now, cutName(serv.hostname)});
    ++version_;
    return true;
}

bool Favourites::remove(const std::string& address, uint16_t port) {
    const auto at = index_.find(key(address, port));
    if (at == index_.end()) return false;
    list_.erase(list_.begin() + ptrdiff_t(at->second));
    // Erasing moved the later entries down one place, so their indexed places are stale.
    reindex();
    ++version_;
    return true;
}

void Favourites::saw(const Server& serv, int64_t now) {
    if (Favourite* f = find(serv.ip)) {
        // version_ stays as it is: the set of favourites has not changed.
        f->lastSeen = now;
        f->name.assign(serv.hostname, 0, kMaxName);
    }
}

void Favourites::assign(const std::vector<Favourite>& favourites) {
    list_.clear();
    index_.clear();
    for (const Favourite& f : favourites) {
        if (!isDottedIPv4(f.address)) continue;
        const auto [at, fresh] = index_.try_emplace(key(f.address, f.port), list_.size());
        if (!fresh) {
            Favourite& kept = list_[at->second];
            // Replaced where it stands, so the order holds; on equal times the first one stays.
            if (f.lastSeen > kept.lastSeen) kept = {f.address, f.port, f.lastSeen, cutName(f.name)};
            continue;
        }
        if (list_.size() == kMax) {
            // Takes back the index entry just made, which has no favourite behind it. The loop
            // goes on, because a later duplicate may still refresh a kept one.
            index_.erase(at);
            continue;
        }
        list_.push_back({f.address, f.port, f.lastSeen, cutName(f.name)});
    }
    ++version_;
}

void Favourites::reindex() {
    index_.clear();
    for (size_t i = 0; i < list_.size(); ++i)
        index_.emplace(key(list_[i].address, list_[i].port), i);
}

} // namespace vandrel
