/*
 * Gives the C library's message text for an errno value.
 */
#include "platform/ports/SystemError.h"
#include <cstring>

namespace vandrel {

std::string systemErrorText(int error) {
    return std::strerror(error);
}

} // namespace vandrel
