#pragma once
// The REGEDIT4 text format that stands in for the registry: one key's values in a file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vandrel {

// REG_SZ (8-bit text), REG_DWORD, REG_BINARY; the index of each in RegData.
enum class RegType { String, Integer, Binary };
using RegData = std::variant<std::string, uint32_t, std::vector<uint8_t>>;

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
};

bool sameRegName(std::string_view a, std::string_view b);

// The values of `keyPath` (e.g. "HKEY_CURRENT_USER\Software\Vandrel") in a REGEDIT4 text, or
// nothing when the text has no section of that key. Lines it cannot read are skipped, and of
// several values with one name the last wins.
std::optional<RegValues> parseRegFile(std::string_view text, std::string_view keyPath);

// A REGEDIT4 text holding `keyPath` with `values`, with CRLF line ends as regedit writes them.
std::string formatRegFile(std::string_view keyPath, const RegValues& values);

} // namespace vandrel
