#pragma once
#include <string>

namespace vandrel {

// The system's text for one of its error numbers (errno, or a Windows or Windows Sockets
// error), in English where the system has it, as strerror gives it on Linux.
std::string systemErrorText(int error);

} // namespace vandrel
