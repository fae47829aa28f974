#pragma once
#include "net/Session.h"
#include "settings/SettingsStore.h"
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vandrel {

// Where the program finds the master, its own ports and its settings. The defaults are the
// production ones; tests give free ports and a settings file of their own.
struct VandrelOptions : SessionConfig {
    LocalPorts localPorts;
    std::optional<std::filesystem::path> settingsFile = settingsFilePath();
    // Wine's `winepath`, which maps settings brought from Windows: by default the one on PATH;
    // an empty path stands for Wine not installed.
    std::optional<std::filesystem::path> winepath;
};

} // namespace vandrel
