#pragma once
// What the window's view of the network session draws and switches.
#include "core/Serv.h"
#include <string>

namespace vandrel {

// The list surface.
class ListPort {
  public:
    virtual ~ListPort() = default;
    virtual void drawServs() = 0;
    virtual void clearServs() = 0;
    // A text drawn at 5,5 over the list in the colours of an unselected row.
    virtual void drawNotice(const std::string& text) = 0;
};

// The toolbar's Refresh button, which shows the state of the refresh gates.
class RefreshButtonPort {
  public:
    virtual ~RefreshButtonPort() = default;
    // The mouse is over the button, so a gate change shows on it at once.
    virtual bool refreshButtonHot() = 0;
    // The hot button forgotten, then the button drawn as the pointer and the gates say.
    virtual void redrawRefreshButton() = 0;
};

// Caption, status bar panels and the address box.
class StatusPort {
  public:
    virtual ~StatusPort() = default;
    virtual void setCaption(const std::string& text) = 0;
    virtual void setStatusText(int panel, const std::string& text) = 0;
    virtual void setIpMemoText(const std::string& text) = 0;
    virtual void setIpMemoVisible(bool visible) = 0;
    // False once the memo is gone (shut-down): nothing may show it then.
    virtual bool ipMemoHidden() = 0;
};

// Server log and web status script; both gated by the "Save logs" setting.
class OutputPort {
  public:
    virtual ~OutputPort() = default;
    virtual bool logsTicked() = 0;
    virtual void appendServerLog(const Server& serv) = 0;
    virtual void writeWebScriptOff() = 0;
};

// Told when the master's listing is complete, after its redraw.
class ListingObserver {
  public:
    virtual ~ListingObserver() = default;
    virtual void listingComplete() = 0;
};

// Start-up rerun and the reconnect timer.
class LifePort {
  public:
    virtual ~LifePort() = default;
    virtual void formCreate() = 0;
    virtual void setReconnectTimer(bool enabled) = 0;
};

} // namespace vandrel
