#include "app/Keys.h"

namespace vandrel {

namespace {
// The CP1251 codes of the Cyrillic letters on the C and R keys, both cases. The key codes
// that arise are virtual keys, so these never match; they stay as the program always had them.
constexpr uint16_t kCyrillicEs = 0xD1, kCyrillicEsSmall = 0xF1; // on the C key
constexpr uint16_t kCyrillicKa = 0xCA, kCyrillicKaSmall = 0xEA; // on the R key

bool isCopyKey(uint16_t key) {
    return key == kVkNumpad3 || key == kVkC || key == kCyrillicEs || key == kCyrillicEsSmall;
}
bool isRefreshKey(uint16_t key) {
    return key == kVkF3 || key == kVkR || key == kCyrillicKa || key == kCyrillicKaSmall;
}
} // namespace

bool Keys::formKeyDown(uint16_t key, bool ctrl, bool shift) {
    if (!ctrl) return listKey(key, shift);
    if (isCopyKey(key)) {
        launch_.copyServToClipboard();
        return true;
    }
    // Without a connection it tries again; the refresh itself waits for its gates.
    if (isRefreshKey(key)) {
        if (!refresher_.retryNow()) refresher_.checkServers();
        return true;
    }
    return false;
}

bool Keys::listKey(uint16_t key, bool shift) {
    constexpr int kFar = 1 << 20; // past either end of any list
    const auto move = [this](int rows) {
        if (table_) table_->moveSelection(rows);
        return true;
    };
    switch (key) {
    case kVkUp:
        return move(-1);
    case kVkDown:
        return move(1);
    case kVkPrior:
        return move(-ServerTable::kPageRows);
    case kVkNext:
        return move(ServerTable::kPageRows);
    case kVkHome:
        return move(-kFar);
    case kVkEnd:
        return move(kFar);
    case kVkReturn:
        launch_.connectToServer(shift);
        return true;
    case kVkApps:
    case kVkF10:
        if (key == kVkF10 && !shift) return false;
        if (menu_) menu_->openListMenu();
        return true;
    default:
        return false;
    }
}

} // namespace vandrel
