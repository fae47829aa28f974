#include "app/RedrawFollowers.h"
#include "app/ScreenText.h"
#include "core/ColourCodes.h"
#include <algorithm>

namespace vandrel {

void WebScriptFeed::redrawn(const ServerList& list) {
    const ServRows& shown = list.shownServs();
    if (shown.empty()) {
        given_ = 0;
        return web_.noServers();
    }
    web_.begin(int(shown.size()), list.shownPlayers());
    if (web_.writing()) {
        // In the same rows (no rebuild since) only pings change in place: names and maps stay.
        const size_t from = shown.epoch() == epoch_ ? std::min(given_, shown.size()) : 0;
        web_.keep(from);
        for (size_t i = from; i < shown.size(); ++i)
            web_.row(webName(shown[i].hostname), shown[i].map);
        epoch_ = shown.epoch();
        given_ = shown.size();
    } else {
        given_ = 0;
    }
    web_.end();
}

void NewServerNotice::redrawn(const ServerList& list) {
    const ServRows& shown = list.shownServs();
    if (shown.empty()) {
        armed_ = true;
        return;
    }
    if (!armed_ || !notification_.showMessageTicked()) return;
    // The bottom row of the table, whichever server arrived first.
    const Server& last = shown.back();
    notification_.playSound();
    notification_.balloon(portText(tr("Server detected")),
                          webName(last.hostname) + " | " + last.map, kBalloonSeconds);
    armed_ = false;
}

void Caption::redrawn(const ServerList& list) {
    if (!link_.connected()) return status_.setCaption("NFK Vandrel");
    // Each count has the plural form of its own number.
    const QString servers = tr("%n servers", nullptr, int(list.shownServs().size()));
    const QString players = tr("%n players", nullptr, list.shownPlayers());
    status_.setCaption(portText(tr("NFK Vandrel - %1 / %2.").arg(servers, players)));
}

} // namespace vandrel
