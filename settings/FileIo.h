#pragma once
// Whole-file reads with a size bound, and writes that never leave half a file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel {

// The bytes of a regular file of at most `maxBytes`; nothing when it is missing, unreadable,
// not a regular file or larger.
std::optional<std::string> readFileCapped(const std::filesystem::path& file, size_t maxBytes);

// Writes `bytes` to a temporary file beside `file`, flushes it to the disk and renames it over
// `file` (through a symbolic link to its target). On any failure the old file stays as it was,
// the temporary one is removed and the result is false.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Copies `file` to `copy` through a temporary file renamed over `copy`, so `copy` is either the
// old one or a whole new one. False on any failure.
bool copyFileAtomically(const std::filesystem::path& file, const std::filesystem::path& copy);

} // namespace vandrel
