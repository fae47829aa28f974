#pragma once
#include <string>

namespace vandrel {

// A modal box with an OK button; returns when the user has closed it.
class MessageBoxPort {
  public:
    virtual ~MessageBoxPort() = default;
    virtual void showMessage(const std::string& text) = 0;
};

} // namespace vandrel
