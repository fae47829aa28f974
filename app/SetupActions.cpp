#include "app/SetupActions.h"
#include "app/GameFolder.h"
#include <algorithm>

namespace vandrel {

void SetupActions::filterClick(uint8_t bit, bool ticked) {
    uint8_t& mask = state_.list.FilterMask;
    mask = ticked ? uint8_t(mask | bit) : uint8_t(mask & ~bit);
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

bool SetupActions::bbOKClick(const SetupFields& f) {
    Settings& s = state_.settings;
    const bool pathTaken = f.nfkPath.empty() || isGameFile(f.nfkPath);
    if (pathTaken) s.NfkPath = f.nfkPath;
    s.CmdLine = f.cmdLine;
    s.LogsDir = f.logsDir;
    // The spin box holds its range; the clamp keeps a caller's stray value out all the same.
    s.RefreshRate = f.autoref ? uint16_t(std::clamp(f.aref, kArefMin, kArefMax)) : 0;
    s.AllowInvite = f.allow ? 1 : 0;
    state_.list.FilterMask = f.filterTicked;
    s.Colors = f.colors ? 1 : 0;
    s.Logs = f.logs ? 1 : 0;
    return pathTaken;
}

} // namespace vandrel
