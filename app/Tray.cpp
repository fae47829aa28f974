/*
 * Flips the main window between shown and hidden, tracking which by its own flag.
 */
#include "app/Tray.h"

namespace vandrel {

void TrayToggle::trayIconMouseDown() {
    if (hidden_)
        window_.showMainWindow();
    else
        window_.hideMainWindow();
    hidden_ = !hidden_;
}

void TrayToggle::show() {
    window_.showMainWindow();
    hidden_ = false;
}

} // namespace vandrel
