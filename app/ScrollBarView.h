#pragma once
#include "app/TablePorts.h"

class QScrollBar;

namespace vandrel {

// The list's scroll bar listScroll; its changes report at once through its valueChanged signal.
class ScrollBarView : public ScrollBarPort {
  public:
    explicit ScrollBarView(QScrollBar& bar) : bar_(bar) {}

    void setEnabled(bool enabled) override;
    void setMax(int max) override;
    void setPosition(int position) override;
    int position() const override;

  private:
    QScrollBar& bar_;
};

} // namespace vandrel
