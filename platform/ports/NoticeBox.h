#pragma once
#include <string>

namespace vandrel {

// A box with an OK button that does not wait: the caller goes on at once and nothing else
// is held up while it is open.
class NoticeBoxPort {
  public:
    virtual ~NoticeBoxPort() = default;
    virtual void showNotice(const std::string& text) = 0;
};

} // namespace vandrel
