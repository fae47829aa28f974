#include "app/Tray.h"

namespace vandrel {

void TrayToggle::TrayIconMouseDown() {
    if (hidden_)
        window_.showMainWindow();
    else
        window_.hideMainWindow();
    hidden_ = !hidden_;
}

} // namespace vandrel
