#pragma once
// The user's settings between runs: the key "Software\Vandrel" of the current user.
#include "core/State.h"
#include "platform/ports/Trace.h"
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vandrel {

// $XDG_CONFIG_HOME/Vandrel/settings.reg, else ~/.config/Vandrel/settings.reg; nothing when
// neither variable gives an absolute folder. On Windows nothing, which is the registry, unless a
// portable copy has its file beside the program.
std::optional<std::filesystem::path> settingsFilePath();

// A box's setting as the file stores it (the low byte of its value): ticked only when it is 1.
constexpr bool storedFlag(uint8_t value) {
    return value == 1;
}

// Reads the key into the settings, the filter mask, the widths of the first five sections and
// the window's place, and the values beside them (favourites, hide empty and full, the playing
// notice). Without a key the texts, refreshRate and the filter mask are emptied and the rest
// is kept.
void loadSettingsFile(State& state, Trace& trace,
                      const std::optional<std::filesystem::path>& file = settingsFilePath());

struct SaveResult {
    bool ok = true;
    std::string reason; // why it failed
    explicit operator bool() const { return ok; }
};

// Writes all ten values, the window's place once it has one, and those beside them that were
// used; fails when the key could not be created or the file not written.
SaveResult saveSettingsFile(const State& state,
                            const std::optional<std::filesystem::path>& file = settingsFilePath());

} // namespace vandrel
