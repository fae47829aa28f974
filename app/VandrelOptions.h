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
    std::optional<std::filesystem::path> settingsFile = SettingsFilePath();
};

} // namespace vandrel
