#pragma once
#include "platform/ports/MessageBox.h"

class QWidget;

namespace vandrel {

// A modal information box titled with the application's name.
class QtMessageBox : public MessageBoxPort {
  public:
    explicit QtMessageBox(QWidget* owner) : owner_(owner) {}
    void showMessage(const std::string& text) override;

  private:
    QWidget* owner_;
};

} // namespace vandrel
