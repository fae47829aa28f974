#pragma once
#include <functional>
#include <set>

namespace vandrel {

// Shows the modal dialogs outside the handlers that let waiting events run in their middle
// (after a master read, in start-up). A dialog opened in there would hold that handler, and
// with it every master event it keeps back, until the dialog closes.
class ModalOpener {
  public:
    using Later = std::function<void(std::function<void()>)>;
    // later runs a call from the event loop, after the current event.
    explicit ModalOpener(Later later) : later_(std::move(later)) {}

    // Lets the waiting events run; a dialog asked for meanwhile opens afterwards.
    void pump(const std::function<void()>& runWaiting);
    // Runs show now, or later once no pump runs; a second ask while one waits is dropped.
    void open(const void* dialog, std::function<void()> show);

  private:
    Later later_;
    int pumping_ = 0;
    std::set<const void*> waiting_;
};

} // namespace vandrel
