/*
 * Carries the window's place between the state and four values of a registry key: reading fills a
 * copy that replaces the state's place once complete, and writing undoes nothing when there is no
 * place.
 */
#include "settings/WindowPlaceValues.h"
#include "settings/SettingsStore.h"
#include <algorithm>
#include <cstdint>

namespace vandrel {

namespace {
constexpr std::string_view kLeft = "Window Left", kTop = "Window Top";
constexpr std::string_view kHeight = "Window Height", kMaximised = "Window Maximized";

bool present(const RegistryKey& key, std::string_view name) {
    return key.valueExists(name, RegType::Integer);
}

// A stored DWORD as the signed number it was written from.
int readSigned(const RegistryKey& key, std::string_view name, int current, int low, int high) {
    if (!present(key, name)) return current;
    // The cast comes before the clamp: a stored 4294967286 is -10 here, not a huge number cut to
    // `high`.
    return std::clamp(int(int32_t(key.readInteger(name))), low, high);
}
} // namespace

void readWindowPlace(const RegistryKey& key, State& state) {
    // With none of the four present the state is left as it was, so an absent place stays absent.
    if (!present(key, kLeft) && !present(key, kTop) && !present(key, kHeight) &&
        !present(key, kMaximised))
        return;
    // A place already in the state fills the gaps first, the layout's only when there is none.
    WindowPlace place = state.windowPlace.value_or(kLayoutPlace);
    place.left = readSigned(key, kLeft, place.left, -kMaxWindowOffset, kMaxWindowOffset);
    place.top = readSigned(key, kTop, place.top, -kMaxWindowOffset, kMaxWindowOffset);
    place.height = readSigned(key, kHeight, place.height, kMinWindowHeight, kMaxWindowHeight);
    // Only the low byte counts: 257 gives 1 and is maximised, 256 gives 0 and is not.
    if (present(key, kMaximised))
        place.maximised = storedFlag(uint8_t(key.readInteger(kMaximised)));
    state.windowPlace = place;
}

void writeWindowPlace(RegistryKey& key, const State& state) {
    if (!state.windowPlace) return;
    const WindowPlace& place = *state.windowPlace;
    key.writeInteger(kLeft, uint32_t(int32_t(place.left)));
    key.writeInteger(kTop, uint32_t(int32_t(place.top)));
    key.writeInteger(kHeight, uint32_t(place.height));
    key.writeInteger(kMaximised, place.maximised ? 1 : 0);
}

} // namespace vandrel
