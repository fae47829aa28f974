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

namespace {
// The reasons behind the codes this program shows: the Windows Sockets numbers, which the
// socket layer gives Linux's errors too, or 10000 plus the errno.
struct ErrorReason {
    uint16_t code;
    const char* words;
};
constexpr ErrorReason kErrorReasons[] = {
    {10061, QT_TRANSLATE_NOOP("vandrel::SessionView", "the master refused the connection")},
    {10060, QT_TRANSLATE_NOOP("vandrel::SessionView", "no answer from the master")},
    {11001, QT_TRANSLATE_NOOP("vandrel::SessionView", "the master's name is unknown")},
    {10065, QT_TRANSLATE_NOOP("vandrel::SessionView", "the master's host is unreachable")},
    {10051, QT_TRANSLATE_NOOP("vandrel::SessionView", "the master's network is unreachable")},
    // Linux's EPERM and EACCES: a firewall rule of this machine, for one.
    {10001, QT_TRANSLATE_NOOP("vandrel::SessionView", "the system does not allow the connection")},
    {10013, QT_TRANSLATE_NOOP("vandrel::SessionView", "the system does not allow the connection")},
};
constexpr const char* kOtherReason =
    QT_TRANSLATE_NOOP("vandrel::SessionView", "the connection to the master failed");
} // namespace

std::string connectErrorText(uint16_t code) {
    const char* words = kOtherReason;
    for (const ErrorReason& r : kErrorReasons)
        if (r.code == code) words = r.words;
    return portText(QCoreApplication::translate("vandrel::SessionView", "Error %1: %2")
                        .arg(code)
                        .arg(QCoreApplication::translate("vandrel::SessionView", words)));
}

void SessionView::serverAdded(const Server& serv) {
    if (d_.output.logsTicked()) d_.output.appendServerLog(serv);
    d_.list.drawServs();
}

void SessionView::listEnded() {
    d_.list.drawServs();
    for (ListingObserver* observer : listings_)
        observer->listingComplete();
}

void SessionView::versionReceived(const std::string& version) {
    d_.status.setStatusText(1, versionText(version));
    d_.status.setIpMemoText(link_ ? link_->localIp() : std::string());
    d_.status.setIpMemoVisible(true);
    d_.status.setStatusText(0, portText(tr("IP address:")));
}

// Tried again by the reconnect timer whatever the logs say; only the web script's "off" is
// theirs.
void SessionView::connectFailed(uint16_t code) {
    d_.list.drawNotice(connectErrorText(code));
    if (d_.output.logsTicked()) d_.output.writeWebScriptOff();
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
    d_.list.clearServs();
    d_.list.drawNotice(portText(tr("Disconnected from ROREdedir")));
    d_.life.setReconnectTimer(true);
    d_.status.setCaption(portText(tr("Disconnected")));
}

void SessionView::refreshGatesChanged() {
    if (d_.refreshButton.refreshButtonHot()) d_.refreshButton.redrawRefreshButton();
}

void SessionView::reconnectDue(uint8_t count) {
    d_.life.formCreate();
    d_.status.setCaption(portText(tr("Connecting... №%1").arg(int(count))));
}

void SessionView::monitorActivated() {
    d_.box.showMessage(portText(tr("Debug is active")));
}

} // namespace vandrel
