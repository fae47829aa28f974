#pragma once
#include "net/NetTcp.h"
#include "net/Ports.h"
#include "settings/SettingsStore.h"
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vandrel {

// Where the program finds the master, its own ports and its settings. The defaults are the
// production ones; tests give free ports and a settings file of their own.
struct VandrelOptions {
    std::string masterHost = kPlanetHost;
    uint16_t basePort = kBasePort;
    uint16_t masterPort = kMasterPort;
    uint16_t probePort = kMasterPort; // where the game servers answer the ping probe
    uint16_t monitorPort = kMonitorPort;
    std::optional<std::filesystem::path> settingsFile = SettingsFilePath();
};

} // namespace vandrel
