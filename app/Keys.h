#pragma once
// The keyboard shortcuts of the main window and its address box.
#include "app/Launch.h"
#include "app/ServerTable.h"
#include "core/VirtualKeyCodes.h"
#include "net/Ports.h"
#include <cstdint>

namespace vandrel {

// What the list's keys do besides the table's own moves: the pop-up menu at the selection.
class ListMenuPort {
  public:
    virtual ~ListMenuPort() = default;
    virtual void openListMenu() = 0;
};

// Ctrl+C or Ctrl+numpad 3 copies; Ctrl+R or Ctrl+F3 refreshes while both gates are open, or
// tries again while the connection is lost or was refused.
// Only Ctrl is looked at for those; Shift or Alt held with it do not matter. Without Ctrl the
// list's keys: the arrows, Page Up and Down, Home and End move the selection, Enter starts the
// game (Shift+Enter as spectator), the Menu key and Shift+F10 open the pop-up menu.
class Keys {
  public:
    Keys(Launch& launch, Refresher& refresher, ServerTable* table = nullptr,
         ListMenuPort* menu = nullptr)
        : launch_(launch), refresher_(refresher), table_(table), menu_(menu) {}
    // True when the key was one of these.
    bool formKeyDown(uint16_t key, bool ctrl, bool shift = false);

  private:
    bool listKey(uint16_t key, bool shift);

    Launch& launch_;
    Refresher& refresher_;
    ServerTable* table_;
    ListMenuPort* menu_;
};

} // namespace vandrel
