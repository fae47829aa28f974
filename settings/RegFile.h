#pragma once
// The text format of regedit that stands in for the registry: one key's values in a file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace vandrel {

// A value of a type the program does not use (hex(2), hex(7), hex(b), ...): its registry type
// number and its bytes as a REGEDIT4 file holds them (texts in CP1251).
struct RegOther {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    bool operator==(const RegOther&) const = default;
};

// REG_SZ (8-bit text), REG_DWORD, REG_BINARY, any other; the index of each in RegData.
enum class RegType { String, Integer, Binary, Other };
using RegData = std::variant<std::string, uint32_t, std::vector<uint8_t>, RegOther>;

// The values of one key in their order; names compare without regard to ASCII case, as the
// registry's do.
class RegValues {
  public:
    const RegData* find(std::string_view name) const;
    // Replaces a value of the same name in place, else appends.
    void set(std::string_view name, RegData data);
    const std::vector<std::pair<std::string, RegData>>& all() const { return values_; }

  private:
    std::vector<std::pair<std::string, RegData>> values_;
    std::unordered_map<std::string, size_t> index_; // lower-case name -> place in values_
};

bool sameRegName(std::string_view a, std::string_view b);

struct RegFileContent {
    // The values of the key; nothing when the file has no section of it.
    std::optional<RegValues> values;
    // False when something of the file is not among the values: other keys, lines that cannot
    // be read, comments, a value given again.
    bool whole = true;
};

// Reads `bytes` as regedit writes them: REGEDIT4 in CP1251, or "Windows Registry Editor
// Version 5.00" in UTF-16 with its byte-order mark or in UTF-8; texts come out in CP1251.
// `keyPath` is e.g. "HKEY_CURRENT_USER\Software\Vandrel". Of several values with one name the
// last wins.
RegFileContent readRegFile(std::string_view bytes, std::string_view keyPath);

// The values of readRegFile.
std::optional<RegValues> parseRegFile(std::string_view bytes, std::string_view keyPath);

// A REGEDIT4 text holding `keyPath` with `values`, with CRLF line ends as regedit writes them.
std::string formatRegFile(std::string_view keyPath, const RegValues& values);

} // namespace vandrel
