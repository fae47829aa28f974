#pragma once
#include <string>

namespace vandrel {

// The file name of a path that may use "/" or "\" (a Windows path under Wine).
std::string baseName(const std::string& path);

// True when a process under procRoot runs the named executable: the base name of its first
// argument, or its kernel name (which is cut to 15 characters), matches. Names ending in ".exe"
// match in any case, as Windows names do.
bool processRunning(const std::string& executableName, const std::string& procRoot = "/proc");

} // namespace vandrel
