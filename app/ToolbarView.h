#pragma once
#include "app/Toolbar.h"

namespace vandrel {

class MainWindow;

// The toolbar's pictures on the window's five picture buttons.
class ToolbarView : public ToolbarPort {
  public:
    explicit ToolbarView(MainWindow& window) : w_(window) {}
    void drawButton(ButtonCode button, int picture) override;
    void repaintButtons() override;

  private:
    MainWindow& w_;
};

} // namespace vandrel
