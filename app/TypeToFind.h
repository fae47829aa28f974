#pragma once
#include "app/ServerTable.h"
#include "core/ServerList.h"
#include "platform/ports/Clock.h"
#include <cstdint>
#include <string>

namespace vandrel {

// Type to find, as file managers do: the letters typed at the list, each within a second of
// the one before, select the next server whose name as shown begins with them (either case);
// the same letter again and again goes on to the next name beginning with it.
class TypeToFind {
  public:
    TypeToFind(ServerTable& table, const ServerList& list, Clock& clock)
        : table_(table), list_(list), clock_(clock) {}

    // A key's printable text, in CP1251; true when it was taken. A space only goes on with a
    // search: alone it is the focused control's.
    bool typed(const std::string& text);

    static constexpr uint32_t kPauseMs = 1000;
    // What a key held down types is kept up to this length.
    static constexpr size_t kMaxTyped = 256;

  private:
    ServerTable& table_;
    const ServerList& list_;
    Clock& clock_;
    std::string typed_;
    uint32_t typedAt_ = 0;
};

} // namespace vandrel
