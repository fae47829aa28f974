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

void Keys::FormKeyDown(uint16_t key, bool ctrl) {
    if (isCopyKey(key) && ctrl) launch_.CopyServToClb();
    // The refresh itself waits for its gates.
    if (isRefreshKey(key) && ctrl) refresher_.CheckServers();
}

} // namespace vandrel
