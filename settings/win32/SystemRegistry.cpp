/*
 * Reads and writes the values of a key under HKEY_CURRENT_USER, and finds a settings file beside
 * the program. Reading opens the key and lists it through valuesOf; writing creates the key if
 * needed, lists it the same way and sets the values that differ. dataOf and bytesOf are the two
 * directions between registry bytes and RegData, with texts crossing between UTF-16 and CP1251.
 * Failures of the key functions come back as a text in error.
 */
#include "settings/SystemRegistry.h"
#include "core/Cp1251.h"
#include "platform/ports/SystemError.h"
#include <vector>
#include <windows.h>

namespace vandrel {

namespace {

constexpr std::string_view kRoot = "HKEY_CURRENT_USER\\";

// The key's path below the root, the only root used.
std::optional<std::string> subKey(std::string_view keyPath, std::string& error) {
    // The match is case-sensitive and includes the backslash: "HKEY_CURRENT_USER\\Software\\X"
    // gives "Software\\X", while the bare root name is refused.
    if (!keyPath.starts_with(kRoot)) {
        error = "only keys of HKEY_CURRENT_USER are used";
        return std::nullopt;
    }
    return std::string(keyPath.substr(kRoot.size()));
}

// The registry keeps texts in UTF-16; the program's are CP1251, whatever the system's own 8-bit
// code page (on a Russian Windows that code page, so the ANSI calls would give the same bytes).
std::string cp1251(std::wstring_view text) {
    // The cast relies on wchar_t being 16 bits wide, as it is on Windows.
    return utf16ToCp1251(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}
std::wstring wide(std::string_view text) {
    std::wstring out;
    // Unsigned, so that bytes from 0x80 up reach cp1251Char as 128 to 255 and not as negative
    // numbers.
    for (unsigned char c : text)
        out += wchar_t(cp1251Char(c));
    return out;
}

// What fits no case, a REG_DWORD of other than 4 bytes included, is kept as RegOther with its type
// and raw bytes, so bytesOf can write it back unchanged.
RegData dataOf(DWORD type, const std::vector<uint8_t>& bytes) {
    switch (type) {
    case REG_SZ: {
        // To its first NUL: a text written without one, or with more, reads as the registry
        // functions of the original program read it.
        std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
        // With no NUL, find gives npos and substr takes the whole text. An odd last byte was
        // already dropped by the division by 2.
        return cp1251(std::wstring_view(text).substr(0, text.find(L'\0')));
    }
    case REG_DWORD:
        // Lowest byte first: 78 56 34 12 reads as 0x12345678.
        if (bytes.size() == 4)
            return uint32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
        break;
    case REG_BINARY:
        return bytes;
    }
    return RegOther{uint32_t(type), bytes};
}

void bytesOf(const RegData& data, DWORD& type, std::vector<uint8_t>& bytes) {
    if (const auto* text = std::get_if<std::string>(&data)) {
        type = REG_SZ;
        // The closing NUL belongs to the stored data and is counted in its size: "ab" becomes 3
        // units, 6 bytes.
        const std::wstring units = wide(*text) + L'\0';
        const auto* first = reinterpret_cast<const uint8_t*>(units.data());
        bytes.assign(first, first + units.size() * sizeof(wchar_t));
    } else if (const auto* number = std::get_if<uint32_t>(&data)) {
        type = REG_DWORD;
        bytes = {uint8_t(*number), uint8_t(*number >> 8), uint8_t(*number >> 16),
                 uint8_t(*number >> 24)};
    } else if (const auto* binary = std::get_if<std::vector<uint8_t>>(&data)) {
        type = REG_BINARY;
        bytes = *binary;
    } else {
        // Other types keep the registry's own bytes.
        const auto& other = std::get<RegOther>(data);
        type = other.type;
        bytes = other.bytes;
    }
}

// Gives the complete list or nothing: a failure partway discards what was read so far.
std::optional<RegValues> valuesOf(HKEY key, std::string& error) {
    DWORD count = 0, longestName = 0, longestData = 0;
    LSTATUS status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      &count, &longestName, &longestData, nullptr, nullptr);
    RegValues values;
    // The longest name is reported without its NUL, but the enumeration needs room for it.
    std::vector<wchar_t> name(longestName + 1);
    // Never empty: a null buffer would be answered with the size alone.
    std::vector<uint8_t> data(longestData + 2);
    for (DWORD i = 0; status == ERROR_SUCCESS; ++i) {
        // Both sizes go in as room and come out as length used, so they are set anew for every
        // call.
        DWORD nameSize = DWORD(name.size());
        DWORD dataSize = DWORD(data.size());
        DWORD type = 0;
        status =
            RegEnumValueW(key, i, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) return values;
        if (status == ERROR_MORE_DATA) {
            // Grown since the count: again, with room for it.
            name.resize(std::max<size_t>(name.size() * 2, 256));
            // When the data did not fit, dataSize now holds the size it needs.
            data.resize(std::max<size_t>(data.size() * 2, dataSize));
            // The loop runs on only while status is success, and --i offsets its ++i so the same
            // value is asked for again. At i = 0 the unsigned index wraps and comes back to 0.
            status = ERROR_SUCCESS;
            --i;
            continue;
        }
        if (status == ERROR_SUCCESS)
            values.set(cp1251(std::wstring_view(name.data(), nameSize)),
                       dataOf(type, std::vector<uint8_t>(
                                        data.begin(),
                                        data.begin() + std::min<size_t>(dataSize, data.size()))));
    }
    // Reached with a failed status, either from the query above, when the loop never ran, or from
    // the enumeration.
    error = systemErrorText(int(status));
    return std::nullopt;
}

} // namespace

std::optional<RegValues> readSystemKey(std::string_view keyPath, std::string& error) {
    const auto sub = subKey(keyPath, error);
    if (!sub) return std::nullopt;
    HKEY key = nullptr;
    const LSTATUS status =
        RegOpenKeyExW(HKEY_CURRENT_USER, wide(*sub).c_str(), 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS) {
        error = systemErrorText(int(status));
        return std::nullopt;
    }
    auto values = valuesOf(key, error);
    RegCloseKey(key);
    return values;
}

// Values the key holds but the caller does not name stay as they are; nothing is deleted.
bool writeSystemKey(std::string_view keyPath, const RegValues& values, std::string& error) {
    const auto sub = subKey(keyPath, error);
    if (!sub) return false;
    HKEY key = nullptr;
    // An existing key is opened, a missing one created. The query right is there for valuesOf
    // below.
    LSTATUS status =
        RegCreateKeyExW(HKEY_CURRENT_USER, wide(*sub).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
        error = "cannot create it: " + systemErrorText(int(status));
        return false;
    }
    // If the present values cannot be read they count as none, so everything is written; that
    // failure is not reported.
    std::string ignored;
    const RegValues held = valuesOf(key, ignored).value_or(RegValues{});
    bool ok = true;
    for (const auto& [name, data] : values.all()) {
        if (const RegData* there = held.find(name); there && *there == data) continue;
        DWORD type = 0;
        std::vector<uint8_t> bytes;
        bytesOf(data, type, bytes);
        status =
            RegSetValueExW(key, wide(name).c_str(), 0, type, bytes.data(), DWORD(bytes.size()));
        // The first failure is the one reported, and the remaining values are still tried.
        if (status != ERROR_SUCCESS && ok) {
            ok = false;
            error = "cannot write \"" + name + "\": " + systemErrorText(int(status));
        }
    }
    // On the disk before the close reports success.
    status = RegFlushKey(key);
    if (status != ERROR_SUCCESS && ok) {
        ok = false;
        error = "cannot write it: " + systemErrorText(int(status));
    }
    RegCloseKey(key);
    return ok;
}

std::optional<std::filesystem::path> portableSettingsFile() {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
        if (n == 0) return std::nullopt;
        // A path that does not fit is cut and n equals the buffer size, so only a smaller n is a
        // whole path. Otherwise the buffer doubles, 260 units to 520, and the call is repeated.
        if (n < program.size()) {
            program.resize(n);
            break;
        }
        program.resize(program.size() * 2);
    }
    const auto file = std::filesystem::path(program).parent_path() / "settings.reg";
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is missing still counts as a
    // file there. A failed query counts as absent.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
    return file;
}

} // namespace vandrel
