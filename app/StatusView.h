#pragma once
#include "net/Ports.h"

namespace vandrel {

class MainWindow;

// Caption, status bar panels and the address box of the main window.
class StatusView : public StatusPort {
  public:
    explicit StatusView(MainWindow& window) : w_(window) {}

    void setCaption(const std::string& text) override;
    void setStatusText(int panel, const std::string& text) override;
    void setIpMemoText(const std::string& text) override;
    void setIpMemoVisible(bool visible) override;
    bool ipMemoHidden() override;

  private:
    MainWindow& w_;
};

} // namespace vandrel
