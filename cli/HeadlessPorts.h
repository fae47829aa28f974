#pragma once
// The window's side of the network session, for a front end without a window: nothing to
// draw, no caption, no log, no reconnect, no boxes.
#include "net/Ports.h"
#include "platform/ports/MessageBox.h"

namespace vandrel {

struct HeadlessPorts : ListPort,
                       RefreshButtonPort,
                       StatusPort,
                       OutputPort,
                       LifePort,
                       MessageBoxPort {
    void DrawServs() override {}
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
    void FormCreate() override {}
    void setTimer2(bool) override {}
    void showMessage(const std::string&) override {}
};

} // namespace vandrel
