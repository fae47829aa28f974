#pragma once
#include <string>

namespace vandrel {

class ClipboardPort {
  public:
    virtual ~ClipboardPort() = default;
    // Replaces the clipboard's content with the text (CP1251 bytes).
    virtual void setText(const std::string& text) = 0;
};

} // namespace vandrel
