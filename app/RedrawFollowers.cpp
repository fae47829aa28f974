#include "app/RedrawFollowers.h"
#include "core/ColourCodes.h"

namespace vandrel {

void WebScriptFeed::redrawn(const ServerList& list) {
    // Read only, so the shown rows stay in step with Servs without a rebuild.
    const ServRows& shown = list.ShownServs;
    if (shown.empty()) return web_.noServers();
    web_.begin(int(shown.size()), list.shownPlayers());
    if (web_.writing())
        for (const TServ& row : shown)
            web_.row(WebName(row.hostname), row.map);
    web_.end();
}

void NewServerNotice::redrawn(const ServerList& list) {
    const ServRows& shown = list.ShownServs;
    if (shown.empty()) {
        armed_ = true;
        return;
    }
    if (!armed_ || !notification_.showMessageTicked()) return;
    // The bottom row of the table, whichever server arrived first.
    const TServ& last = shown.back();
    notification_.playSound();
    notification_.balloon("Server detected", WebName(last.hostname) + " | " + last.map,
                          kBalloonSeconds);
    armed_ = false;
}

void Caption::redrawn(const ServerList& list) {
    if (!link_.connected()) return status_.setCaption("NFK Vandrel");
    status_.setCaption("NFK Vandrel - " + std::to_string(list.ShownServs.size()) + " servers / " +
                       std::to_string(list.shownPlayers()) + " players.");
}

} // namespace vandrel
