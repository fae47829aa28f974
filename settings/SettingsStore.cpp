#include "settings/SettingsStore.h"
#include "settings/FavouritesValue.h"
#include "settings/FileIo.h"
#include "settings/RegistryKey.h"
#include "settings/SystemRegistry.h"
#include "settings/WindowPlaceValues.h"
#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>

namespace vandrel {

namespace {
constexpr std::string_view kKey = "Software\\Vandrel";
constexpr size_t kStoredSections = 5; // "ping" is not stored
using SectionsRecord = std::array<uint8_t, 2 * kStoredSections>;

#ifndef _WIN32
// An absolute folder from the environment variable, if it names one.
std::optional<std::filesystem::path> folderFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path folder(value);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}
#endif

// The setting takes the low bits of the stored value; a missing value leaves it alone.
template <class T> void readDword(const RegistryKey& key, std::string_view name, T& setting) {
    static_assert(std::is_unsigned_v<T>);
    if (key.valueExists(name, RegType::Integer)) setting = T(key.readInteger(name));
}

// A box's setting is ticked when the low byte of its stored value is 1.
void readFlag(const RegistryKey& key, std::string_view name, bool& flag) {
    uint8_t value = flag ? 1 : 0;
    readDword(key, name, value);
    flag = storedFlag(value);
}

// The values beside the ten. Each is written only once it differs from its default or is in
// the file already: a browser whose new features were never used leaves the file as an older
// one does, and an older one ignores them.
constexpr std::string_view kFavourites = "Favourites";
constexpr std::string_view kHideEmpty = "Hide empty";
constexpr std::string_view kHideFull = "Hide full";
constexpr std::string_view kPlayingNotice = "Playing notice";
constexpr std::string_view kPlayingFavouritesOnly = "Playing favourites only";

void writeFlag(RegistryKey& key, std::string_view name, bool flag) {
    if (flag || key.valueExists(name, RegType::Integer)) key.writeInteger(name, flag ? 1 : 0);
}

void loadMore(const RegistryKey& key, State& state) {
    if (key.valueExists(kFavourites, RegType::String))
        state.favourites.assign(parseFavourites(key.readString(kFavourites)));
    bool hideEmpty = state.list.hideEmpty(), hideFull = state.list.hideFull();
    readFlag(key, kHideEmpty, hideEmpty);
    readFlag(key, kHideFull, hideFull);
    state.list.setHideEmpty(hideEmpty);
    state.list.setHideFull(hideFull);
    readFlag(key, kPlayingNotice, state.playing.on);
    readFlag(key, kPlayingFavouritesOnly, state.playing.favouritesOnly);
}

void saveMore(RegistryKey& key, const State& state) {
    if (!state.favourites.empty() || key.valueExists(kFavourites, RegType::String))
        key.writeString(kFavourites, formatFavourites(state.favourites.all()));
    writeFlag(key, kHideEmpty, state.list.hideEmpty());
    writeFlag(key, kHideFull, state.list.hideFull());
    writeFlag(key, kPlayingNotice, state.playing.on);
    writeFlag(key, kPlayingFavouritesOnly, state.playing.favouritesOnly);
}
} // namespace

std::optional<std::filesystem::path> settingsFilePath() {
#ifdef _WIN32
    return portableSettingsFile();
#else
    auto config = folderFromEnv("XDG_CONFIG_HOME");
    if (!config) {
        auto home = folderFromEnv("HOME");
        if (!home) return std::nullopt;
        config = *home / ".config";
    }
    return *config / "Vandrel" / "settings.reg";
#endif
}

void loadSettingsFile(State& state, Trace& trace,
                      const std::optional<std::filesystem::path>& file) {
    Settings& s = state.settings;
    // What saves killed before their rename left behind.
    if (file) {
        removeStaleTemporaries(*file);
        removeStaleTemporaries(backupPath(*file));
    }
    RegistryKey key(file);
    if (key.openKey(kKey, false)) {
        s.nfkPath = key.readString("NFK Path");
        s.logsDir = key.readString("NFK Logs");
        s.cmdLine = key.readString("Command Line");
        readFlag(key, "Logs", s.logs);
        readFlag(key, "Colors", s.colors);
        readFlag(key, "Message", s.messageOn);
        readDword(key, "Refresh Rate", s.refreshRate);
        uint8_t mask = state.list.filterMask();
        readDword(key, "Filter params", mask);
        state.list.setFilterMask(mask);
        readFlag(key, "Allow invite", s.allowInvite);
        SectionsRecord record{};
        // A shorter record is damaged and ignored; a longer one gives its first ten bytes.
        if (key.valueExists("Sections", RegType::Binary) &&
            key.readBinaryData("Sections", record.data(), record.size()) == record.size()) {
            for (size_t i = 0; i < kStoredSections; ++i) {
                int width = record[2 * i] | record[2 * i + 1] << 8;
                // A 0-wide hostname column would leave the list unusable.
                state.sectionWidths[i] = std::clamp(width, kMinWidths[i], kMaxSectionWidth);
            }
        }
        readWindowPlace(key, state);
        loadMore(key, state);
    } else {
        s.nfkPath.clear();
        s.logsDir.clear();
        s.cmdLine.clear();
        s.refreshRate = 0;
        state.list.setFilterMask(0);
    }
    key.closeKey();
    trace.debugLog("Registry information loaded");
}

SaveResult saveSettingsFile(const State& state, const std::optional<std::filesystem::path>& file) {
    const Settings& s = state.settings;
    RegistryKey key(file);
    if (!key.openKey(kKey, true)) return {false, key.lastError()};
    key.writeString("NFK Path", s.nfkPath);
    key.writeString("NFK Logs", s.logsDir);
    key.writeString("Command Line", s.cmdLine);
    key.writeInteger("Refresh Rate", s.refreshRate);
    key.writeInteger("Filter params", state.list.filterMask());
    key.writeInteger("Allow invite", s.allowInvite);
    key.writeInteger("Colors", s.colors);
    key.writeInteger("Message", s.messageOn);
    key.writeInteger("Logs", s.logs);
    SectionsRecord record{};
    for (size_t i = 0; i < kStoredSections; ++i) {
        auto width = uint16_t(state.sectionWidths[i]);
        record[2 * i] = uint8_t(width);
        record[2 * i + 1] = uint8_t(width >> 8);
    }
    key.writeBinaryData("Sections", record.data(), record.size());
    writeWindowPlace(key, state);
    saveMore(key, state);
    if (!key.closeKey()) return {false, key.lastError()};
    return {};
}

} // namespace vandrel
