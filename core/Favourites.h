#pragma once
// The servers the player keeps: by address and game port, each with when and under which
// name a listing last showed it.
#include "core/Serv.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vandrel {

struct Favourite {
    std::string address; // dotted IPv4
    uint16_t port = 0;
    int64_t lastSeen = 0; // seconds since 1970 (UTC); 0: not seen yet
    std::string name;     // the hostname as last seen, colour codes included

    bool operator==(const Favourite&) const = default;
};

class Favourites {
  public:
    // No more are kept, and a longer name is cut: a settings file stays small.
    static constexpr size_t kMax = 1000;
    static constexpr size_t kMaxName = 256;
    // The master names no port: its servers take players on the one their probe goes to.
    static constexpr uint16_t kGamePort = 10003;

    void setGamePort(uint16_t port) { gamePort_ = port; }
    uint16_t gamePort() const { return gamePort_; }

    // Whether the listing's server at this address, on the game port, is one.
    bool contains(const std::string& ip) const;
    // A listing's server that is none yet and can be one: its address is dotted IPv4 and
    // fewer than kMax are kept.
    bool canAdd(const std::string& ip) const;
    // Kept, as seen now; false when it cannot be.
    bool add(const Server& serv, int64_t now);
    bool remove(const std::string& address, uint16_t port);
    // A listing showed the server now: when and under which name, if it is one.
    void saw(const Server& serv, int64_t now);
    // Those of a settings file, in their order: an address that is not dotted IPv4 or is
    // given again (the later sighting is kept) and those beyond kMax are left out.
    void assign(const std::vector<Favourite>& favourites);

    const std::vector<Favourite>& all() const { return list_; }
    bool empty() const { return list_.empty(); }
    // Changes whenever a server becomes or stops being one.
    uint64_t version() const { return version_; }

  private:
    static std::string key(const std::string& address, uint16_t port);
    Favourite* find(const std::string& ip);
    void reindex();

    std::vector<Favourite> list_;
    std::unordered_map<std::string, size_t> index_; // key -> place in list_
    uint16_t gamePort_ = kGamePort;
    uint64_t version_ = 0;
};

} // namespace vandrel
