#pragma once
// A registry key of the current user, kept in a REGEDIT4 file of its own.
#include "settings/RegFile.h"
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel {

// A file larger than this is taken as damaged and holds no key.
constexpr size_t kMaxRegFileBytes = 1024 * 1024;

// Damaged files are kept as "<file>.bak", the newest, and "<file>.bak.1" to ".bak.4", older.
constexpr int kBackups = 5;
std::filesystem::path backupPath(const std::filesystem::path& file, int age = 0);

class RegistryKey {
  public:
    // `file` holds the key; without one no key can be opened.
    explicit RegistryKey(std::optional<std::filesystem::path> file);
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() { closeKey(); }

    // `key` under HKEY_CURRENT_USER, e.g. "Software\Vandrel". With `canCreate` a missing key is
    // created, and its folder with it; false when the key is not open.
    bool openKey(std::string_view key, bool canCreate);

    // A value of another type reads as absent: empty text, 0, no bytes.
    bool valueExists(std::string_view name, RegType type) const;
    std::string readString(std::string_view name) const;
    uint32_t readInteger(std::string_view name) const;
    // Copies up to `size` bytes of a binary value into `buffer`; returns how many it copied.
    size_t readBinaryData(std::string_view name, uint8_t* buffer, size_t size) const;

    // Writes reach the file when the key is closed.
    void writeString(std::string_view name, const std::string& text);
    void writeInteger(std::string_view name, uint32_t value);
    void writeBinaryData(std::string_view name, const uint8_t* data, size_t size);

    // Closes the key, writing the file when the key was created or written to. False when
    // that write failed or would give a file larger than kMaxRegFileBytes; the old file then
    // stays as it was. A file that could not be read whole is first kept as "<file>.bak" (not
    // copied: it takes that name), the older backups moving up a number (said on stderr),
    // unless one of them holds the same bytes; if that fails nothing is written.
    bool closeKey();
    // Why the last openKey or closeKey failed.
    const std::string& lastError() const { return error_; }

  private:
    template <class T> const T* value(std::string_view name) const;
    void write(std::string_view name, RegData data);
    bool save();
    bool keepOldFile();
    bool makeRoomForBackup(std::string& why) const;

    std::optional<std::filesystem::path> file_;
    std::string keyPath_;
    RegValues values_;
    bool open_ = false;
    bool dirty_ = false;
    std::string error_;
    bool keepOld_ = false; // the file holds what the values do not
};

} // namespace vandrel
