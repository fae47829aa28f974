/*
 * Keeps one key's values in memory between openKey and closeKey. Opening fills values_ from the
 * .reg file, or on Windows without a file from the system registry; reads and writes then touch
 * just that copy, and closing saves the whole set if dirty_ is set. Since a save replaces the
 * entire file, openKey notes in keepOld_ whether the file holds something the values lack, and
 * save then puts the old file aside as a numbered backup first.
 */
#include "settings/RegistryKey.h"
#include "settings/FileIo.h"
#include "settings/SystemRegistry.h"
#include <algorithm>
#include <iostream>

namespace vandrel {

RegistryKey::RegistryKey(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

bool RegistryKey::openKey(std::string_view key, bool canCreate) {
    keyPath_ = "HKEY_CURRENT_USER\\";
    keyPath_ += key;
    if (!file_) {
#ifdef _WIN32
        // The registry itself.
        auto values = readSystemKey(keyPath_, error_);
        if (!values && !canCreate) return false;
        values_ = values ? std::move(*values) : RegValues{};
        // Moving out of *values leaves the optional engaged, so this still tells whether a key was
        // found. A new key starts dirty, so closing writes it even if no value is set.
        dirty_ = !values;
        keepOld_ = false;
        open_ = true;
        return true;
#else
        error_ = "no folder for it (neither XDG_CONFIG_HOME nor HOME names one)";
        return false;
#endif
    }
    // Starts as "no key, not whole", so a file that gives no text is handled like a damaged one.
    RegFileContent content{std::nullopt, false};
    if (auto text = readFileCapped(*file_, kMaxRegFileBytes))
        content = readRegFile(*text, keyPath_);
    std::error_code ec;
    // A missing or empty file has nothing to lose. If its size cannot be read, file_size gives the
    // largest value, so the file counts as worth keeping.
    keepOld_ = (!content.values || !content.whole) &&
               std::filesystem::is_regular_file(*file_, ec) &&
               std::filesystem::file_size(*file_, ec) > 0;
    if (content.values) {
        values_ = std::move(*content.values);
    } else {
        if (!canCreate) return false;
        // The result is also false for a folder that already exists, so only ec tells a failure.
        std::filesystem::create_directories(file_->parent_path(), ec);
        if (ec) {
            error_ = "cannot create its folder: " + ec.message();
            return false;
        }
        values_ = {};
        dirty_ = true;
    }
    open_ = true;
    return true;
}

template <class T> const T* RegistryKey::value(std::string_view name) const {
    const RegData* data = values_.find(name);
    return data ? std::get_if<T>(data) : nullptr;
}

bool RegistryKey::valueExists(std::string_view name, RegType type) const {
    const RegData* data = values_.find(name);
    // Relies on RegType listing the types in the order of RegData's alternatives: Binary is 2, as
    // is the byte vector.
    return data && data->index() == size_t(type);
}

std::string RegistryKey::readString(std::string_view name) const {
    const auto* text = value<std::string>(name);
    return text ? *text : std::string();
}

uint32_t RegistryKey::readInteger(std::string_view name) const {
    const auto* number = value<uint32_t>(name);
    return number ? *number : 0;
}

size_t RegistryKey::readBinaryData(std::string_view name, uint8_t* buffer, size_t size) const {
    const auto* bytes = value<std::vector<uint8_t>>(name);
    if (!bytes) return 0;
    // A 4-byte value read into a 10-byte buffer returns 4 and leaves the other 6 bytes untouched.
    size_t n = std::min(size, bytes->size());
    std::copy_n(bytes->begin(), n, buffer);
    return n;
}

void RegistryKey::write(std::string_view name, RegData data) {
    if (!open_) return;
    values_.set(name, std::move(data));
    dirty_ = true;
}

void RegistryKey::writeString(std::string_view name, const std::string& text) {
    write(name, text);
}

void RegistryKey::writeInteger(std::string_view name, uint32_t value) {
    write(name, value);
}

void RegistryKey::writeBinaryData(std::string_view name, const uint8_t* data, size_t size) {
    write(name, std::vector<uint8_t>(data, data + size));
}

bool RegistryKey::closeKey() {
    // Saves only an open, changed key, so a second call, such as the destructor's, does nothing
    // and returns true. The values are dropped even when the save fails.
    bool ok = !(open_ && dirty_) || save();
    open_ = false;
    dirty_ = false;
    values_ = {};
    return ok;
}

bool RegistryKey::save() {
#ifdef _WIN32
    if (!file_) return writeSystemKey(keyPath_, values_, error_);
#endif
    const std::string text = formatRegFile(keyPath_, values_);
    // A file the next start cannot read would lose every setting: the old one stays instead.
    if (text.size() > kMaxRegFileBytes) {
        error_ = "it would take " + std::to_string(text.size()) + " bytes, more than the " +
                 std::to_string(kMaxRegFileBytes) + " a start reads";
        return false;
    }
    // The order matters: the write replaces the file, so it must not start unless the old one was
    // kept.
    return keepOldFile() && writeFileAtomically(*file_, text, Replace::Durable, &error_);
}

std::filesystem::path backupPath(const std::filesystem::path& file, int age) {
    std::filesystem::path copy = file;
    copy += age ? ".bak." + std::to_string(age) : std::string(".bak");
    return copy;
}

bool RegistryKey::keepOldFile() {
    if (!keepOld_) return true;
    const std::filesystem::path backup = backupPath(*file_);
    std::filesystem::path kept;
    // A backup with the same bytes will do, so one damaged file does not fill several places.
    for (int age = 0; age < kBackups && kept.empty(); ++age)
        if (sameContent(*file_, backupPath(*file_, age))) kept = backupPath(*file_, age);
    if (kept.empty()) {
        std::string why;
        // Not copied: a damaged file may be of any size.
        if (!makeRoomForBackup(why) || !keepFileAs(*file_, backup, &why)) {
            error_ = "cannot keep the old file as " + backup.string() + ": " + why;
            return false;
        }
        kept = backup;
    }
    std::cerr << "vandrel: " << file_->string()
              << " could not be read whole; the old file is kept as " << kept.string() << "\n";
    keepOld_ = false;
    return true;
}

// Moves each backup up a number as far as the first free one; when there is none, the oldest
// goes. Only files and links are moved or dropped: a folder, device or FIFO of such a name
// is left alone, and the save fails.
bool RegistryKey::makeRoomForBackup(std::string& why) const {
    // Ends as the first unused age, or kBackups when all are taken. symlink_status does not follow
    // links, so a dangling link still occupies its name.
    int free = 0;
    for (std::error_code ec; free < kBackups; ++free) {
        const auto status = std::filesystem::symlink_status(backupPath(*file_, free), ec);
        if (!std::filesystem::exists(status)) break;
        if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) {
            why = backupPath(*file_, free).string() + " is not a regular file";
            return false;
        }
    }
    // Goes from the oldest down so that no rename overwrites a backup still to be moved. With free
    // = 2, .bak.1 becomes .bak.2, then .bak becomes .bak.1; with all five taken, .bak.3 replaces
    // .bak.4.
    for (int age = std::min(free, kBackups - 1); age > 0; --age) {
        std::error_code ec;
        std::filesystem::rename(backupPath(*file_, age - 1), backupPath(*file_, age), ec);
        if (ec) {
            why = "cannot move " + backupPath(*file_, age - 1).string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace vandrel
