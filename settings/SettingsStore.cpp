#include "settings/SettingsStore.h"
#include "settings/FavouritesValue.h"
#include "settings/FileIo.h"
#include "settings/RegistryKey.h"
#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>

namespace vandrel {

namespace {
constexpr std::string_view kKey = "Software\\Vandrel";
constexpr size_t kStoredSections = 5; // "ping" is not stored
using SectionsRecord = std::array<uint8_t, 2 * kStoredSections>;

// An absolute folder from the environment variable, if it names one.
std::optional<std::filesystem::path> folderFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path folder(value);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

// The setting takes the low bits of the stored value; a missing value leaves it alone.
template <class T> void readDword(const RegistryKey& key, std::string_view name, T& setting) {
    static_assert(std::is_unsigned_v<T>);
    if (key.ValueExists(name, RegType::Integer)) setting = T(key.ReadInteger(name));
}

// The values beside the ten. Each is written only once it differs from its default or is in
// the file already: a browser whose new features were never used leaves the file as an older
// one does, and an older one ignores them.
constexpr std::string_view kFavourites = "Favourites";
constexpr std::string_view kHideEmpty = "Hide empty";
constexpr std::string_view kHideFull = "Hide full";
constexpr std::string_view kPlayingNotice = "Playing notice";
constexpr std::string_view kPlayingFavouritesOnly = "Playing favourites only";

// A box: 1 ticked, any other value unticked; a missing value leaves it alone.
void readBox(const RegistryKey& key, std::string_view name, bool& ticked) {
    if (key.ValueExists(name, RegType::Integer)) ticked = (key.ReadInteger(name) & 0xFF) == 1;
}

void writeBox(RegistryKey& key, std::string_view name, bool ticked) {
    if (ticked || key.ValueExists(name, RegType::Integer)) key.WriteInteger(name, ticked ? 1 : 0);
}

void loadMore(const RegistryKey& key, State& state) {
    if (key.ValueExists(kFavourites, RegType::String))
        state.favourites.assign(parseFavourites(key.ReadString(kFavourites)));
    bool hideEmpty = state.list.hideEmpty(), hideFull = state.list.hideFull();
    readBox(key, kHideEmpty, hideEmpty);
    readBox(key, kHideFull, hideFull);
    state.list.setHideEmpty(hideEmpty);
    state.list.setHideFull(hideFull);
    readBox(key, kPlayingNotice, state.playing.on);
    readBox(key, kPlayingFavouritesOnly, state.playing.favouritesOnly);
}

void saveMore(RegistryKey& key, const State& state) {
    if (!state.favourites.empty() || key.ValueExists(kFavourites, RegType::String))
        key.WriteString(kFavourites, formatFavourites(state.favourites.all()));
    writeBox(key, kHideEmpty, state.list.hideEmpty());
    writeBox(key, kHideFull, state.list.hideFull());
    writeBox(key, kPlayingNotice, state.playing.on);
    writeBox(key, kPlayingFavouritesOnly, state.playing.favouritesOnly);
}
} // namespace

std::optional<std::filesystem::path> SettingsFilePath() {
    auto config = folderFromEnv("XDG_CONFIG_HOME");
    if (!config) {
        auto home = folderFromEnv("HOME");
        if (!home) return std::nullopt;
        config = *home / ".config";
    }
    return *config / "Vandrel" / "settings.reg";
}

void LoadSettings(State& state, Trace& trace, const std::optional<std::filesystem::path>& file) {
    Settings& s = state.settings;
    // What saves killed before their rename left behind.
    if (file) {
        removeStaleTemporaries(*file);
        removeStaleTemporaries(backupPath(*file));
    }
    RegistryKey key(file);
    if (key.OpenKey(kKey, false)) {
        s.NfkPath = key.ReadString("NFK Path");
        s.LogsDir = key.ReadString("NFK Logs");
        s.CmdLine = key.ReadString("Command Line");
        readDword(key, "Logs", s.Logs);
        readDword(key, "Colors", s.Colors);
        readDword(key, "Message", s.MessageOn);
        readDword(key, "Refresh Rate", s.RefreshRate);
        uint8_t mask = state.list.filterMask();
        readDword(key, "Filter params", mask);
        state.list.setFilterMask(mask);
        readDword(key, "Allow invite", s.AllowInvite);
        SectionsRecord record{};
        // A shorter record is damaged and ignored; a longer one gives its first ten bytes.
        if (key.ValueExists("Sections", RegType::Binary) &&
            key.ReadBinaryData("Sections", record.data(), record.size()) == record.size()) {
            for (size_t i = 0; i < kStoredSections; ++i) {
                int width = record[2 * i] | record[2 * i + 1] << 8;
                // A 0-wide hostname column would leave the list unusable.
                state.SectionWidths[i] = std::clamp(width, kMinWidths[i], kMaxSectionWidth);
            }
        }
        loadMore(key, state);
    } else {
        s.NfkPath.clear();
        s.LogsDir.clear();
        s.CmdLine.clear();
        s.RefreshRate = 0;
        state.list.setFilterMask(0);
    }
    key.CloseKey();
    trace.DebugLog("Registry information loaded");
}

SaveResult SaveSettings(const State& state, const std::optional<std::filesystem::path>& file) {
    const Settings& s = state.settings;
    RegistryKey key(file);
    if (!key.OpenKey(kKey, true)) return {false, key.lastError()};
    key.WriteString("NFK Path", s.NfkPath);
    key.WriteString("NFK Logs", s.LogsDir);
    key.WriteString("Command Line", s.CmdLine);
    key.WriteInteger("Refresh Rate", s.RefreshRate);
    key.WriteInteger("Filter params", state.list.filterMask());
    key.WriteInteger("Allow invite", s.AllowInvite);
    key.WriteInteger("Colors", s.Colors);
    key.WriteInteger("Message", s.MessageOn);
    key.WriteInteger("Logs", s.Logs);
    SectionsRecord record{};
    for (size_t i = 0; i < kStoredSections; ++i) {
        auto width = uint16_t(state.SectionWidths[i]);
        record[2 * i] = uint8_t(width);
        record[2 * i + 1] = uint8_t(width >> 8);
    }
    key.WriteBinaryData("Sections", record.data(), record.size());
    saveMore(key, state);
    if (!key.CloseKey()) return {false, key.lastError()};
    return {};
}

} // namespace vandrel
