#include "cli/ListingOutput.h"
#include "core/ColourCodes.h"
#include "core/Columns.h"
#include "core/Cp1251.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace vandrel {

namespace {

// A cell of the table is at most this wide, so that one long name cannot pad every row.
constexpr size_t kMaxCellWidth = 64;

// The cell as the terminal shows it: control bytes as \xNN, each other CP1251 byte one
// character wide; a longer one is cut before the character or escape that would reach the
// last column, which shows "\x85" (the ellipsis in CP1251).
std::string tableCell(const std::string& text) {
    std::string shown = showControls(text);
    if (shown.size() <= kMaxCellWidth) return shown;
    size_t bytes = 0;
    for (size_t width = 0;; ++bytes) {
        width += isControlByte(static_cast<unsigned char>(text[bytes])) ? 4 : 1;
        if (width > kMaxCellWidth - 1) break;
    }
    return showControls(text.substr(0, bytes)) + '\x85';
}

using Line = std::array<std::string, kSections>;

Line cells(const Server& s, bool codes) {
    Line line;
    for (int k = 0; k < kSections; ++k)
        line[size_t(k)] = columnText(s, Column(k), codes);
    return line;
}

std::string table(const ListingResult& r, bool codes) {
    std::vector<Line> lines;
    lines.push_back({});
    for (size_t k = 0; k < kSections; ++k)
        lines.back()[k] = kColumns[k].title;
    for (const Server& s : r.rows) {
        lines.push_back(cells(s, codes));
        for (std::string& cell : lines.back())
            cell = tableCell(cell);
    }
    std::array<size_t, kSections> width{};
    for (const auto& line : lines)
        for (size_t k = 0; k < kSections; ++k)
            width[k] = std::max(width[k], line[k].size());
    std::string out;
    for (const auto& line : lines) {
        std::string text;
        for (size_t k = 0; k < kSections; ++k) {
            text += line[k];
            if (k + 1 < kSections) text += std::string(width[k] - line[k].size() + 2, ' ');
        }
        text.erase(text.find_last_not_of(' ') + 1);
        out += cp1251ToUtf8(text) + "\n";
    }
    out +=
        std::to_string(r.rows.size()) + " servers / " + std::to_string(r.players) + " players.\n";
    return out;
}

QString unicode(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}

// One character of the load: a number when it is a digit.
QJsonValue loadPart(const std::string& load, size_t at) {
    if (at >= load.size()) return QString();
    const char c = load[at];
    if (c >= '0' && c <= '9') return c - '0';
    return unicode(std::string(1, c));
}

// Qt escapes the C0 controls of a JSON text but writes DEL and the C1 controls as they are,
// which a terminal acts on; they become \u escapes too. Both occur only inside strings.
std::string asciiControls(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    char escape[7];
    for (size_t i = 0; i < json.size(); ++i) {
        const auto b = static_cast<unsigned char>(json[i]);
        const auto next = i + 1 < json.size() ? static_cast<unsigned char>(json[i + 1]) : 0;
        if (b == 0x7F || (b == 0xC2 && next >= 0x80 && next <= 0x9F)) {
            std::snprintf(escape, sizeof escape, "\\u%04x", b == 0x7F ? b : next);
            out += escape;
            i += b == 0xC2;
        } else {
            out += json[i];
        }
    }
    return out;
}

std::string json(const ListingResult& r) {
    QJsonArray rows;
    for (const Server& s : r.rows) {
        // The load is players, '/', maximum, each one character or absent (a short record
        // lacks both or the maximum).
        const bool players = s.load.size() >= 2;
        QJsonObject o;
        o["hostname"] = unicode(stripColourCodes(s.hostname));
        o["hostname_raw"] = unicode(s.hostname);
        o["map"] = unicode(s.map);
        o["type"] = unicode(s.type);
        o["players"] = players ? loadPart(s.load, 0) : QString();
        o["max_players"] = s.load.size() == 3 ? loadPart(s.load, 2) : QString();
        o["ip"] = unicode(s.ip);
        o["ping"] = s.ping == -1 ? QJsonValue(QJsonValue::Null) : QJsonValue(s.ping);
        rows.append(o);
    }
    return asciiControls(QJsonDocument(rows).toJson(QJsonDocument::Indented).toStdString());
}

// A spreadsheet takes a field that starts with one of these for a formula.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

// RFC 4180, with control bytes shown as in the table. A field that would be a formula gets an
// apostrophe in front, so that it stays text, and is quoted; so is one with a quote or a
// comma, its quotes doubled.
std::string csvField(const std::string& cp1251) {
    const bool formula = !cp1251.empty() && kFormulaStarts.find(cp1251[0]) != kFormulaStarts.npos;
    std::string text = cp1251ToUtf8((formula ? "'" : "") + showControls(cp1251));
    if (!formula && text.find_first_of("\",") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string csv(const ListingResult& r, bool codes) {
    std::string out;
    for (size_t k = 0; k < kSections; ++k)
        out += std::string(kColumns[k].name) + (k + 1 < kSections ? "," : "\r\n");
    for (const Server& s : r.rows) {
        const Line line = cells(s, codes);
        for (size_t k = 0; k < kSections; ++k)
            out += csvField(line[k]) + (k + 1 < kSections ? "," : "\r\n");
    }
    return out;
}

} // namespace

std::string formatListing(const ListingResult& result, const ListingOptions& options) {
    switch (options.format) {
    case ListFormat::Json:
        return json(result);
    case ListFormat::Csv:
        return csv(result, options.codes);
    default:
        return table(result, options.codes);
    }
}

} // namespace vandrel
