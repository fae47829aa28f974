/*
 * Turns a Windows error number into one line of text, in US English where the system has it, else
 * in the language Windows picks; without a message the number stands alone.
 */
#include "platform/ports/SystemError.h"
#include <string_view>
#include <windows.h>

namespace vandrel {

namespace {

std::string systemMessage(DWORD error, DWORD language) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, language, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = n ? std::string(text, n) : std::string();
    // Windows allocated this buffer; after a failure it is still null, which LocalFree accepts.
    LocalFree(text);
    // System messages tend to end in a full stop and line break: 5 gives "Access is denied (error
    // 5)".
    while (!message.empty() &&
           std::string_view("\r\n. ").find(message.back()) != std::string_view::npos)
        message.pop_back();
    return message;
}

} // namespace

// With its number, which is what a search finds.
std::string systemErrorText(int error) {
    std::string message = systemMessage(DWORD(error), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (message.empty()) message = systemMessage(DWORD(error), 0);
    const std::string number = "error " + std::to_string(error);
    return message.empty() ? number : message + " (" + number + ")";
}

} // namespace vandrel
