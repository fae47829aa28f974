#pragma once
// What the Setup dialog does to the settings: the live handlers of its boxes and the OK steps.
#include "app/WindowPorts.h"
#include "core/State.h"
#include <array>
#include <cstdint>
#include <string>

namespace vandrel {

// The auto-refresh period the dialog offers, in seconds.
constexpr int kArefMin = 10, kArefMax = 3600;

// The filter boxes, in their order on the page, with the FilterMask bit each one sets.
constexpr std::array<uint8_t, 6> kFilterBits{1, 2, 4, 8, 16, 32};

// True when every bit of mask is set in value.
constexpr bool HasBit(uint8_t value, uint8_t mask) {
    return (value & mask) == mask;
}

// The controls' states as OK finds them; texts are CP1251 bytes.
struct SetupFields {
    std::string nfkPath, cmdLine, logsDir;
    bool autoref = false;
    int aref = kArefMin;
    bool allow = false;
    uint8_t filterTicked = 0; // the values of the ticked filter boxes
    bool colors = false;
    bool logs = false;
};

class SetupActions {
  public:
    SetupActions(State& state, ListPort& list) : state_(state), list_(list) {}

    void filterClick(uint8_t bit, bool ticked);
    void cbColorsClick(bool ticked);
    // Returns the period the spin box shows afterwards (raised to the minimum when ticked).
    int cbAutorefClick(bool ticked, int aref);
    void cbLogsClick(bool ticked);

    // All the OK steps; false when the path names no file, so the dialog stays open.
    bool bbOKClick(const SetupFields& fields);

  private:
    State& state_;
    ListPort& list_;
};

} // namespace vandrel
