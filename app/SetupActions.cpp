#include "app/SetupActions.h"
#include "app/GameFolder.h"
#include "app/ScreenText.h"
#include <algorithm>
#include <utility>

namespace vandrel {

void SetupActions::filterClick(uint8_t bit, bool ticked) {
    const uint8_t mask = state_.list.filterMask();
    state_.list.setFilterMask(ticked ? uint8_t(mask | bit) : uint8_t(mask & ~bit));
    list_.DrawServs();
}

void SetupActions::cbColorsClick(bool ticked) {
    state_.settings.Colors = ticked ? 1 : 0;
    list_.DrawServs();
}

int SetupActions::cbAutorefClick(bool ticked, int aref) {
    if (!ticked) {
        state_.settings.RefreshRate = 0;
        return aref;
    }
    aref = std::clamp(aref, kArefMin, kArefMax);
    state_.settings.RefreshRate = uint16_t(aref);
    return aref;
}

void SetupActions::cbLogsClick(bool ticked) {
    state_.settings.Logs = ticked ? 1 : 0;
}

void SetupActions::cbHideEmptyClick(bool ticked) {
    state_.list.setHideEmpty(ticked);
    list_.DrawServs();
}

void SetupActions::cbHideFullClick(bool ticked) {
    state_.list.setHideFull(ticked);
    list_.DrawServs();
}

void SetupActions::cbPlayingClick(bool ticked) {
    state_.playing.on = ticked;
}

void SetupActions::cbPlayingFavouritesClick(bool ticked) {
    state_.playing.favouritesOnly = ticked;
}

bool SetupActions::pathReady(const std::string& nfkPath, std::function<void()> then) {
    paths_.retry(nfkPath);
    return paths_.mapping(nfkPath, std::move(then)) != LocalPaths::Mapping::Waiting;
}

std::optional<std::string> SetupActions::bbOKClick(const SetupFields& f) {
    Settings& s = state_.settings;
    const auto refused = refusal(f.nfkPath);
    if (!refused) s.NfkPath = f.nfkPath;
    s.CmdLine = f.cmdLine;
    s.LogsDir = f.logsDir;
    // The spin box holds its range; the clamp keeps a caller's stray value out all the same.
    s.RefreshRate = f.autoref ? uint16_t(std::clamp(f.aref, kArefMin, kArefMax)) : 0;
    s.AllowInvite = f.allow ? 1 : 0;
    state_.list.setFilterMask(f.filterTicked);
    s.Colors = f.colors ? 1 : 0;
    s.Logs = f.logs ? 1 : 0;
    // Asked now, Wine's answer is in by the first write into the folder.
    paths_.retry(s.LogsDir);
    paths_.mapping(s.LogsDir);
    return refused;
}

std::optional<std::string> SetupActions::refusal(const std::string& nfkPath) const {
    if (nfkPath.empty()) return std::nullopt;
    const auto game = paths_.known(nfkPath);
    if (!game) return portText(tr("Wine cannot map %1").arg(screenText(nfkPath)));
    if (!isGameFile(*game)) return portText(tr("No file at %1").arg(screenText(*game)));
    return std::nullopt;
}

} // namespace vandrel
