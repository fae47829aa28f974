#include "app/Tray.h"

namespace vandrel {

void TrayIconMouseDown(State& state, WindowVisibility& window) {
    if (state.Hidden) {
        window.showMainWindow();
        state.Hidden = false;
    } else {
        window.hideMainWindow();
        state.Hidden = true;
    }
}

} // namespace vandrel
