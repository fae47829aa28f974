#pragma once
#include "core/ServerList.h"
#include "core/Sorting.h"
#include <array>
#include <cstdint>
#include <string>

namespace vandrel {

// The user's settings (the filter mask lives in ServerList, the widths in State).
struct Settings {
    std::string nfkPath;
    std::string logsDir;
    std::string cmdLine;
    uint16_t refreshRate = 0;
    bool allowInvite = false;
    bool colors = false;
    bool logs = false;
    bool messageOn = false;
};

constexpr std::array<int, kSections> kLayoutWidths{166, 88, 42, 45, 106, 43};
constexpr std::array<int, kSections> kMinWidths{64, 37, 37, 38, 28, 38};
// No column is wider: widths from the settings file are kept below it, and sums of widths
// cannot overflow.
constexpr int kMaxSectionWidth = 2000;

// What the user's list and choices are: the servers, the settings, the sort and the columns.
// The connection's state is the network's, the window's state the window's.
struct State {
    ServerList list;
    Settings settings;
    SortStates sortState{};
    std::array<int, kSections> sectionWidths = kLayoutWidths;
};

} // namespace vandrel
