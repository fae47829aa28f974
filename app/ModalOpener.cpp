/*
 * Counts nested pumps and retries deferred dialogs until none runs.
 */
#include "app/ModalOpener.h"

namespace vandrel {

void ModalOpener::pump(const std::function<void()>& runWaiting) {
    ++pumping_;
    runWaiting();
    --pumping_;
}

void ModalOpener::open(const void* dialog, std::function<void()> show) {
    if (pumping_ == 0) return show();
    if (!waiting_.insert(dialog).second) return;
    later_([this, dialog, show = std::move(show)] {
        // Erased first, or a retry during another pump would be dropped.
        waiting_.erase(dialog);
        open(dialog, show);
    });
}

} // namespace vandrel
