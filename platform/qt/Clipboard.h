#pragma once
#include "platform/ports/Clipboard.h"

namespace vandrel {

// The system clipboard; the text goes there as Unicode. Needs a QGuiApplication.
class Clipboard : public ClipboardPort {
  public:
    void setText(const std::string& text) override;
};

} // namespace vandrel
