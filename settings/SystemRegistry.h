#pragma once
// The system's own registry, where there is one (Windows): a key of the current user read and
// written as RegistryKey holds it, its texts as the program's 8-bit ones (CP1251).
#include "settings/RegFile.h"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel {

// The values of `keyPath` ("HKEY_CURRENT_USER\Software\Vandrel"); nothing when the key does
// not exist or cannot be read, and `error` says why.
std::optional<RegValues> readSystemKey(std::string_view keyPath, std::string& error);

// Creates the key when it is missing and writes those of `values` that differ from what it
// holds, each whole: a value the registry refuses does not stop the others. False and `error`
// (the first failure) when the key or a value could not be written.
bool writeSystemKey(std::string_view keyPath, const RegValues& values, std::string& error);

// A portable copy keeps its settings in "settings.reg" beside the program, when that file
// exists; the registry otherwise.
std::optional<std::filesystem::path> portableSettingsFile();

} // namespace vandrel
