#pragma once
// The window's side of the network session: its events become redraws, the caption, the
// status bar, the log, the reconnect timer and the debug monitor's box.
#include "app/WindowPorts.h"
#include "net/LinkState.h"
#include "net/SessionEvents.h"
#include "platform/ports/MessageBox.h"
#include <QCoreApplication>
#include <vector>

namespace vandrel {

class SessionView : public SessionObserver {
    Q_DECLARE_TR_FUNCTIONS(vandrel::SessionView)

  public:
    struct Deps {
        ListPort& list;
        RefreshButtonPort& refreshButton;
        StatusPort& status;
        OutputPort& output;
        LifePort& life;
        MessageBoxPort& box;
    };
    explicit SessionView(Deps deps) : d_(deps) {}
    // The session is built after its observer: what the network knows comes with it.
    void attach(const LinkState& link) { link_ = &link; }
    // Told of each complete listing, in the order they were added.
    void observeListings(ListingObserver& observer) { listings_.push_back(&observer); }

    void serverAdded(const Server& serv) override;
    void pingMeasured() override { d_.list.drawServs(); }
    void listEnded() override;
    void versionReceived(const std::string& version) override;
    void connectFailed(uint16_t code) override;
    void disconnected() override;
    void localPortUnusable(const std::string& protocol, uint16_t port,
                           const std::string& reason) override;
    void reconnectNotNeeded() override { d_.life.setReconnectTimer(false); }
    void refreshGatesChanged() override;
    void reconnectDue(uint8_t count) override;
    void monitorActivated() override;

  private:
    Deps d_;
    const LinkState* link_ = nullptr;
    std::vector<ListingObserver*> listings_;
};

// "Revodu Version: 0.76" for the version characters "076".
std::string versionText(const std::string& version);
// "Error 10061: the master refused the connection": a failed attempt's code and, in words,
// what it means.
std::string connectErrorText(uint16_t code);

} // namespace vandrel
