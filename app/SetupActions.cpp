/*
 * Writes what the Setup controls report into the shared State. The live handlers store one setting
 * each, and those for the filters and the colours also redraw the list. OK takes two calls in
 * order: pathReady until the game path's mapping is no longer waiting, then okClick, which stores
 * the fields and returns the reason when the game path was refused.
 */
#include "app/SetupActions.h"
#include "app/GameFolder.h"
#include "app/ScreenText.h"
#include <algorithm>
#include <utility>

namespace vandrel {

void SetupActions::filterClick(uint8_t bit, bool ticked) {
    const uint8_t mask = state_.list.filterMask();
    // Only the given bit changes: with mask 5, ticking 2 gives 7 and unticking 4 gives 1.
    state_.list.setFilterMask(ticked ? uint8_t(mask | bit) : uint8_t(mask & ~bit));
    list_.drawServs();
}

void SetupActions::colorsClick(bool ticked) {
    state_.settings.colors = ticked;
    list_.drawServs();
}

int SetupActions::autorefClick(bool ticked, int aref) {
    if (!ticked) {
        // 0 stands for no auto-refresh. The number goes back as it came, so the spin box keeps it.
        state_.settings.refreshRate = 0;
        return aref;
    }
    aref = std::clamp(aref, kArefMin, kArefMax);
    state_.settings.refreshRate = uint16_t(aref);
    return aref;
}

void SetupActions::logsClick(bool ticked) {
    state_.settings.logs = ticked;
}

void SetupActions::hideEmptyClick(bool ticked) {
    state_.list.setHideEmpty(ticked);
    list_.drawServs();
}

void SetupActions::hideFullClick(bool ticked) {
    state_.list.setHideFull(ticked);
    list_.drawServs();
}

void SetupActions::playingClick(bool ticked) {
    state_.playing.on = ticked;
}

void SetupActions::playingFavouritesClick(bool ticked) {
    state_.playing.favouritesOnly = ticked;
}

bool SetupActions::pathReady(const std::string& nfkPath, std::function<void()> then) {
    paths_.retry(nfkPath);
    // A failed mapping counts as ready too: okClick then puts the failure into words.
    return paths_.mapping(nfkPath, std::move(then)) != LocalPaths::Mapping::Waiting;
}

std::optional<std::string> SetupActions::okClick(const SetupFields& f) {
    Settings& s = state_.settings;
    const auto refused = refusal(f.nfkPath);
    // A refused path leaves the stored one in place; the fields below are stored either way.
    if (!refused) s.nfkPath = f.nfkPath;
    s.cmdLine = f.cmdLine;
    s.logsDir = f.logsDir;
    // The spin box holds its range; the clamp keeps a caller's stray value out all the same.
    s.refreshRate = f.autoref ? uint16_t(std::clamp(f.aref, kArefMin, kArefMax)) : 0;
    s.allowInvite = f.allow;
    state_.list.setFilterMask(f.filterTicked);
    s.colors = f.colors;
    s.logs = f.logs;
    // Asked now, Wine's answer is in by the first write into the folder.
    paths_.retry(s.logsDir);
    paths_.mapping(s.logsDir);
    return refused;
}

std::optional<std::string> SetupActions::refusal(const std::string& nfkPath) const {
    // An empty path is accepted, so the setting can be cleared.
    if (nfkPath.empty()) return std::nullopt;
    const auto game = paths_.known(nfkPath);
    if (!game) return portText(tr("Wine cannot map %1").arg(screenText(nfkPath)));
    if (!isGameFile(*game)) return portText(tr("No file at %1").arg(screenText(*game)));
    return std::nullopt;
}

} // namespace vandrel
