#pragma once
// What the Setup dialog does to the settings: the live handlers of its boxes and the OK steps.
#include "app/LocalPaths.h"
#include "app/WindowPorts.h"
#include "core/State.h"
#include <QCoreApplication>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vandrel {

// The auto-refresh period the dialog offers, in seconds.
constexpr int kArefMin = 10, kArefMax = 3600;

// The filter boxes, in their order on the page, with the filter mask's bit each one sets.
constexpr std::array<uint8_t, 6> kFilterBits{1, 2, 4, 8, 16, 32};

// True when every bit of mask is set in value.
constexpr bool hasBit(uint8_t value, uint8_t mask) {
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
    Q_DECLARE_TR_FUNCTIONS(vandrel::SetupActions)

  public:
    SetupActions(State& state, ListPort& list, LocalPaths& paths)
        : state_(state), list_(list), paths_(paths) {}

    void filterClick(uint8_t bit, bool ticked);
    void colorsClick(bool ticked);
    // Returns the period the spin box shows afterwards (raised to the minimum when ticked).
    int autorefClick(bool ticked, int aref);
    void logsClick(bool ticked);
    // Beside the type filter, at once as its boxes.
    void hideEmptyClick(bool ticked);
    void hideFullClick(bool ticked);
    // "Tell me when people start playing" and its "Favourites only".
    void playingClick(bool ticked);
    void playingFavouritesClick(bool ticked);

    // Whether OK can judge this game path now. Otherwise Wine is asked for it (again, after
    // it could not map it) and `then` runs once it has answered.
    bool pathReady(const std::string& nfkPath, std::function<void()> then);
    // All the OK steps, once the path is ready. The game path is taken only when it names the
    // file a launch would start; otherwise why not, and the dialog stays open.
    std::optional<std::string> okClick(const SetupFields& fields);

  private:
    // Why a launch could not start the game at this path; nothing when it could.
    std::optional<std::string> refusal(const std::string& nfkPath) const;

    State& state_;
    ListPort& list_;
    LocalPaths& paths_;
};

} // namespace vandrel
