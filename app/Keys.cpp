#include "app/Keys.h"

namespace vandrel {

namespace {
// The character codes of the letter on the key, Latin and Cyrillic, both cases. As
// virtual keys only 67/82 (C, R) and 99/114 (numpad 3, F3) arise; the rest never match.
bool isCopyKey(uint16_t key) {
    return key == 99 || key == 67 || key == 209 || key == 241;
}
bool isRefreshKey(uint16_t key) {
    return key == 114 || key == 82 || key == 202 || key == 234;
}
} // namespace

void FormKeyDown(uint16_t key, bool ctrl, const State& state, Launch& launch,
                 Refresher& refresher) {
    if (isCopyKey(key) && ctrl) launch.CopyServToClb();
    if (isRefreshKey(key) && ctrl && state.RefreshHalf1 && state.RefreshHalf2)
        refresher.CheckServers();
}

} // namespace vandrel
