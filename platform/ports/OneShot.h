#pragma once
#include <functional>

namespace vandrel {

// A call once after a delay, on the GUI thread; starting it again replaces the call that waits.
class OneShotPort {
  public:
    virtual ~OneShotPort() = default;
    virtual void start(int ms, std::function<void()> call) = 0;
    virtual bool active() const = 0;
};

} // namespace vandrel
