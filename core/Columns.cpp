/*
 * Looks up columns by name and reads or compares a record's cells through the kColumns table.
 */
#include "core/Columns.h"
#include "core/ColourCodes.h"
#include <algorithm>

namespace vandrel {

std::optional<Column> columnNamed(std::string_view name) {
    const auto it = std::find_if(kColumns.begin(), kColumns.end(),
                                 [&](const ColumnSpec& c) { return c.name == name; });
    if (it == kColumns.end()) return std::nullopt;
    // The position becomes the enum value, so table and enum must keep the same order.
    return Column(it - kColumns.begin());
}

std::string columnText(const Server& s, Column c, bool codes) {
    if (c == Column::Hostname && !codes) return stripColourCodes(s.hostname);
    if (c == Column::Ping) return s.ping == -1 ? std::string() : std::to_string(s.ping);
    // Ping has returned already; its field is null.
    return s.*columnSpec(c).field;
}

bool sameCells(const Server& a, const Server& b) {
    return a.ping == b.ping && std::all_of(kColumns.begin(), kColumns.end(), [&](const auto& c) {
               return !c.field || a.*c.field == b.*c.field;
           });
}

} // namespace vandrel
