#pragma once
// Whole-file reads with a size bound, and writes that never leave half a file.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel {

// The bytes of a regular file of at most `maxBytes`; nothing when it is missing, unreadable,
// not a regular file or larger.
std::optional<std::string> readFileCapped(const std::filesystem::path& file, size_t maxBytes);

// How a replaced file is made. Durable: flushed to the disk, folder included, and private to
// the user (the settings). Published: for other programs to read while it is rewritten many
// times a second (the web status script): not flushed, with the old file's permissions, or
// those a new file gets.
enum class Replace { Durable, Published };

// Writes `bytes` to a temporary file beside `file` and renames it over `file` (through a
// symbolic link to its target), so a reader sees the old file or the new one, never a part.
// In a folder that others can write in, only a link of the user or of the folder's owner is
// followed; another's fails the write. Only a regular file is replaced: a folder, device,
// FIFO or socket in its place fails the write. On any failure the old file stays as it was, the
// temporary one is removed, the result is false and `why`, when given, says what failed.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         Replace how = Replace::Durable, std::string* why = nullptr);
// Where a file's bytes go, piece by piece.
using FileSink = std::function<void(std::string_view)>;
// The same with the bytes that `fill` gives its sink, each piece written as it comes, so that
// a large file is never held whole.
bool writeFileAtomically(const std::filesystem::path& file,
                         const std::function<void(const FileSink&)>& fill,
                         Replace how = Replace::Durable, std::string* why = nullptr);

// Gives the file that `file` names (through a symbolic link, its target) the name `kept` as
// well, without copying a byte: a hard link, which holds the old file once `file` is replaced.
// Where none can be made (a filesystem without them, a link to another one), `file` itself is
// renamed to `kept`. False when neither works, and `why`, when given, says why.
bool keepFileAs(const std::filesystem::path& file, const std::filesystem::path& kept,
                std::string* why = nullptr);

// Removes the temporary files that writes of `file` killed before their rename left beside it
// ("<name>.tmpXXXXXX", beside the target of a link the write follows): only regular files of
// this user, old enough and not locked by a write going on in this or another process.
void removeStaleTemporaries(const std::filesystem::path& file);

// Whether users besides its owner may write in the folder (its group's or others' write
// permission).
bool othersCanWriteIn(const std::filesystem::path& folder);

// Whether both are regular files with the same bytes (or one file by two names).
bool sameContent(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace vandrel
