#pragma once
// The user's settings between runs: the key "Software\Vandrel" of the current user.
#include "core/State.h"
#include "net/Ports.h"
#include <filesystem>
#include <optional>

namespace vandrel {

// Column widths read from the key are kept between the header's minimum and this.
constexpr int kMaxSectionWidth = 2000;

// $XDG_CONFIG_HOME/Vandrel/settings.reg, else ~/.config/Vandrel/settings.reg; nothing when
// neither variable gives an absolute folder.
std::optional<std::filesystem::path> SettingsFilePath();

// Reads the key into the settings, FilterMask and the widths of the first five sections.
// Without a key the texts, RefreshRate and FilterMask are emptied and the rest is kept.
void LoadSettings(State& state, Trace& trace,
                  const std::optional<std::filesystem::path>& file = SettingsFilePath());

// Writes all ten values; false when the key could not be created or the file not written.
bool SaveSettings(const State& state,
                  const std::optional<std::filesystem::path>& file = SettingsFilePath());

} // namespace vandrel
