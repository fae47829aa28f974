#pragma once
#include <string>

namespace vandrel {

// Traces for the debug monitor.
class Trace {
  public:
    virtual ~Trace() = default;
    virtual void debugLog(const std::string& text) = 0;
};

} // namespace vandrel
