/*
 * Asks Windows afresh at each call; the executable's name plays no part.
 */
#include "platform/win32/TopWindowFinder.h"
#include <windows.h>

namespace vandrel {

bool TopWindowFinder::gameRunning(const std::string& caption, const std::string&) {
    return FindWindowA(kClass, caption.c_str()) != nullptr;
}

} // namespace vandrel
