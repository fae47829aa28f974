#pragma once
#include "core/Favourites.h"
#include "core/ServerList.h"
#include "core/Sorting.h"
#include <array>
#include <cstdint>
#include <optional>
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

// The balloon when people start playing on a server that had none.
struct PlayingNoticeSettings {
    bool on = false;
    bool favouritesOnly = false;
};

constexpr std::array<int, kSections> kLayoutWidths{166, 88, 42, 45, 106, 43};
constexpr std::array<int, kSections> kMinWidths{64, 37, 37, 38, 28, 38};
// No column is wider: widths from the settings file are kept below it, and sums of widths
// cannot overflow.
constexpr int kMaxSectionWidth = 2000;

// The main window's place on the desktop: the top left of its frame, the height of its
// client area (the width is the layout's) and whether it is maximised; when maximised, the
// place it goes back to.
struct WindowPlace {
    int left = 131, top = 212;
    int height = 282;
    bool maximised = false;
    bool operator==(const WindowPlace&) const = default;
};
constexpr WindowPlace kLayoutPlace{};
constexpr int kMinWindowHeight = kLayoutPlace.height;
// Stored places are kept within these, so that sums with them cannot overflow.
constexpr int kMaxWindowOffset = 1 << 20, kMaxWindowHeight = 1 << 15;

// What the user's list and choices are: the servers, the settings, the sort and the columns.
// The connection's state is the network's, the window's state the window's.
struct State {
    ServerList list;
    Settings settings;
    SortStates sortState{};
    std::array<int, kSections> sectionWidths = kLayoutWidths;
    // Set once the window has been placed otherwise than laid out, or was stored: only then is
    // it kept in the settings.
    std::optional<WindowPlace> windowPlace;

    // Beside the ten values of the settings (hide empty and full go with the type filter).
    Favourites favourites;
    PlayingNoticeSettings playing;
};

} // namespace vandrel
