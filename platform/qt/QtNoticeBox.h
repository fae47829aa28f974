#pragma once
#include "platform/ports/NoticeBox.h"

class QWidget;

namespace vandrel {

// A box titled with the application's name that is shown and left open: the program goes on
// while the user reads it.
class QtNoticeBox : public NoticeBoxPort {
  public:
    explicit QtNoticeBox(QWidget* owner) : owner_(owner) {}
    void showNotice(const std::string& text) override;

  private:
    QWidget* owner_;
};

} // namespace vandrel
