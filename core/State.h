#pragma once
#include "core/ServerList.h"
#include "core/Sorting.h"
#include <array>
#include <cstdint>
#include <string>

namespace vandrel {

// The user's settings (FilterMask lives in ServerList, the widths in State).
struct Settings {
    std::string NfkPath;
    std::string LogsDir;
    std::string CmdLine;
    uint16_t RefreshRate = 0;
    uint8_t AllowInvite = 0;
    uint8_t Colors = 0;
    uint8_t Logs = 0;
    uint8_t MessageOn = 0;
};

constexpr std::array<int, kSections> kLayoutWidths{166, 88, 42, 45, 106, 43};
constexpr std::array<int, kSections> kMinWidths{64, 37, 37, 38, 28, 38};
// No column is wider: widths from the settings file are kept below it, and sums of widths
// cannot overflow.
constexpr int kMaxSectionWidth = 2000;

// Everything the main window's unit holds, in one object so tests can build a fresh one.
struct State {
    ServerList list;
    Settings settings;
    SortStates SortState{};
    std::array<int, kSections> SectionWidths = kLayoutWidths;

    // Master connection.
    bool Connected = false;
    bool RefreshHalf1 = false;
    bool RefreshHalf2 = false;
    bool Reconnecting = false;
    uint8_t ReconnectCount = 0;
    uint32_t NextKeepAlive = 0;
    uint32_t RefreshUnlockAt = 0;
    uint32_t NextAutoRefresh = 0;
    uint32_t IpShowAt = 0;
    std::string LocalIp;
    std::string Pending;
    bool DebugOn = false;

    // Main window.
    uint8_t HotButton = 0;
    bool Hidden = false;
    bool NotifyArmed = false;
    uint8_t ScrollTop = 0;
};

} // namespace vandrel
