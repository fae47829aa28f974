#pragma once
// What the network layer calls in the main window and the output files.
#include "core/Serv.h"
#include "platform/ports/Trace.h"
#include <cstdint>
#include <string>

namespace vandrel {

constexpr uint16_t kBasePort = 22001;    // the window's local TCP port; UDP is the next one
constexpr uint16_t kMasterPort = 10003;  // master and game-server probe port
constexpr uint16_t kMonitorPort = 2666;  // debug monitor on 127.0.0.1
constexpr uint32_t kKeepAliveMs = 60000; // "?K" to the master while connected

// The program's own ports: TCP towards the master, UDP for the probes. 0 lets the system
// choose, so that a second front end can run beside the window.
struct LocalPorts {
    uint16_t tcp = kBasePort;
    uint16_t udp = kBasePort + 1;
    // The window's pair: UDP on the port after the TCP one.
    static constexpr LocalPorts from(uint16_t tcp) { return {tcp, uint16_t(tcp + 1)}; }
};

// The five-byte ping probe.
inline const std::string kProbe{"\x00\x01\x05\x01\x48", 5};

// The list surface.
class ListPort {
  public:
    virtual ~ListPort() = default;
    virtual void DrawServs() = 0;
    virtual void ServsClear() = 0;
    // A text drawn at 5,5 over the list in the colours of an unselected row.
    virtual void drawNotice(const std::string& text) = 0;
};

// The toolbar's Refresh button, which shows the state of the refresh gates.
class RefreshButtonPort {
  public:
    virtual ~RefreshButtonPort() = default;
    // The mouse is over the button (HotButton = 2), so a gate change shows on it at once.
    virtual bool refreshButtonHot() = 0;
    // HotButton := 0, then UpdateButtons(91, 13).
    virtual void RefreshButtonRedraw() = 0;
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

// Server log and web status script; both gated by the "Save logs" box.
class OutputPort {
  public:
    virtual ~OutputPort() = default;
    virtual bool logsTicked() = 0;
    virtual void AppendServerLog(const TServ& serv) = 0;
    virtual void WriteWebScriptOff() = 0;
};

// Start-up rerun and the reconnect timer.
class LifePort {
  public:
    virtual ~LifePort() = default;
    virtual void FormCreate() = 0;
    virtual void setTimer2(bool enabled) = 0;
};

// The socket operations the protocol and the launch use.
class SocketPort {
  public:
    virtual ~SocketPort() = default;
    virtual bool TcpSend(const std::string& bytes) = 0;
    virtual bool UdpSendTo(const std::string& ip, const std::string& data, uint16_t port) = 0;
    virtual std::string GetLocalIp() = 0;
};

// Lets the GUI events that are waiting run (after each read of the master connection).
class EventPump {
  public:
    virtual ~EventPump() = default;
    virtual void processPendingEvents() = 0;
};

// CheckServers of the connection control, as the framer sees it.
class Refresher {
  public:
    virtual ~Refresher() = default;
    virtual void CheckServers() = 0;
};

} // namespace vandrel
