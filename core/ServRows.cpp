/*
 * Numbers epochs from 1, so a reader's initial 0 matches none.
 */
#include "core/ServRows.h"
#include <atomic>

namespace vandrel {

uint64_t ServRows::nextEpoch() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

} // namespace vandrel
