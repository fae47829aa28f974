#include "app/SessionView.h"
#include <cstdio>

namespace vandrel {

std::string versionText(const std::string& version) {
    std::string text = "Revodu Version: ";
    text += version.substr(0, 1);
    text += '.';
    if (version.size() > 1) text += version.substr(1);
    return text;
}

void SessionView::serverAdded(const TServ& serv) {
    if (d_.output.logsTicked()) d_.output.AppendServerLog(serv);
    d_.list.DrawServs();
}

void SessionView::listEnded() {
    d_.list.DrawServs();
}

void SessionView::versionReceived(const std::string& version) {
    d_.status.setStatusText(1, versionText(version));
    d_.status.setIpMemoText(link_ ? link_->localIp() : std::string());
    d_.status.setIpMemoVisible(true);
    d_.status.setStatusText(0, "IP address:");
}

// The retry of a refused start is tied to "Save logs", as the web script's "off" is.
void SessionView::connectFailed(uint16_t code) {
    d_.list.drawNotice("Error " + std::to_string(code));
    if (!d_.output.logsTicked()) return;
    d_.output.WriteWebScriptOff();
    d_.life.setReconnectTimer(true);
}

// Usually a second browser, or any program on the port: said on stderr and where the
// connection's errors stand, instead of an empty list that says nothing.
void SessionView::localPortUnusable(const std::string& protocol, uint16_t port,
                                    const std::string& reason) {
    const std::string what = "use " + protocol + " port " + std::to_string(port) + ": " + reason;
    std::fprintf(stderr, "vandrel: cannot %s\n", what.c_str());
    d_.list.drawNotice("Cannot " + what);
}

void SessionView::disconnected() {
    d_.list.ServsClear();
    d_.list.drawNotice("Disconnected from ROREdedir");
    d_.life.setReconnectTimer(true);
    d_.status.setCaption("Disconnected");
}

void SessionView::refreshGatesChanged() {
    if (d_.refreshButton.refreshButtonHot()) d_.refreshButton.RefreshButtonRedraw();
}

void SessionView::reconnectDue(uint8_t count) {
    d_.life.FormCreate();
    d_.status.setCaption("Connecting... \xB9" + std::to_string(count));
}

} // namespace vandrel
