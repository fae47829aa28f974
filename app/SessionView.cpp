#include "app/SessionView.h"
#include "app/ScreenText.h"
#include <cstdio>

namespace vandrel {

std::string versionText(const std::string& version) {
    std::string number = version.substr(0, 1);
    number += '.';
    if (version.size() > 1) number += version.substr(1);
    return portText(QCoreApplication::translate("vandrel::SessionView", "Revodu Version: %1")
                        .arg(screenText(number)));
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
    d_.status.setStatusText(0, portText(tr("IP address:")));
}

// The retry of a refused start is tied to "Save logs", as the web script's "off" is.
void SessionView::connectFailed(uint16_t code) {
    d_.list.drawNotice(portText(tr("Error %1").arg(code)));
    if (!d_.output.logsTicked()) return;
    d_.output.WriteWebScriptOff();
    d_.life.setReconnectTimer(true);
}

// Usually a second browser, or any program on the port: said on stderr and where the
// connection's errors stand, instead of an empty list that says nothing.
void SessionView::localPortUnusable(const std::string& protocol, uint16_t port,
                                    const std::string& reason) {
    std::fprintf(stderr, "vandrel: cannot use %s port %u: %s\n", protocol.c_str(), unsigned(port),
                 reason.c_str());
    d_.list.drawNotice(
        portText(tr("Cannot use %1 port %2: %3")
                     .arg(screenText(protocol), QString::number(port), screenText(reason))));
}

void SessionView::disconnected() {
    d_.list.ServsClear();
    d_.list.drawNotice(portText(tr("Disconnected from ROREdedir")));
    d_.life.setReconnectTimer(true);
    d_.status.setCaption(portText(tr("Disconnected")));
}

void SessionView::refreshGatesChanged() {
    if (d_.refreshButton.refreshButtonHot()) d_.refreshButton.RefreshButtonRedraw();
}

void SessionView::reconnectDue(uint8_t count) {
    d_.life.FormCreate();
    d_.status.setCaption(portText(tr("Connecting... №%1").arg(int(count))));
}

void SessionView::monitorActivated() {
    d_.box.showMessage(portText(tr("Debug is active")));
}

} // namespace vandrel
