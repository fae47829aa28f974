#pragma once
// Every port of the network side, answered without doing anything, for benchmarks that
// measure the network code alone.
#include "net/Ports.h"
#include "platform/ports/Clock.h"
#include "platform/ports/MessageBox.h"

namespace vandrel::bench {

struct QuietPorts : Trace,
                    ListPort,
                    RefreshButtonPort,
                    StatusPort,
                    OutputPort,
                    SocketPort,
                    Refresher,
                    LifePort,
                    MessageBoxPort,
                    Clock {
    void DebugLog(const std::string&) override {}
    void DrawServs() override { ++draws; }
    void ServsClear() override {}
    void drawNotice(const std::string&) override {}
    bool refreshButtonHot() override { return false; }
    void RefreshButtonRedraw() override {}
    void setCaption(const std::string&) override {}
    void setStatusText(int, const std::string&) override {}
    void setIpMemoText(const std::string&) override {}
    void setIpMemoVisible(bool) override {}
    bool ipMemoHidden() override { return false; }
    bool logsTicked() override { return false; }
    void AppendServerLog(const TServ&) override {}
    void WriteWebScriptOff() override {}
    bool TcpSend(const std::string&) override { return true; }
    bool UdpSendTo(const std::string&, const std::string&, uint16_t) override { return true; }
    std::string GetLocalIp() override { return "127.0.0.1"; }
    void CheckServers() override {}
    void FormCreate() override {}
    void setTimer2(bool) override {}
    void showMessage(const std::string&) override {}
    uint32_t now() override { return 1000; }

    size_t draws = 0;
};

} // namespace vandrel::bench
