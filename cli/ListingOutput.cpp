#include "cli/ListingOutput.h"
#include "core/ColourCodes.h"
#include "core/Cp1251.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cstdio>

namespace vandrel {

namespace {

constexpr std::array<const char*, kSections> kTitles{"hostname", "map", "type",
                                                     "load",     "IP",  "ping"};

// Bytes a terminal would act on (C0 controls, DEL, and 0x98, which stays the C1 control
// U+0098) are shown as \xNN; every other CP1251 byte is one character wide.
std::string terminalSafe(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == 0x98) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string shownName(const TServ& s, bool codes) {
    return codes ? s.hostname : cleanstr(s.hostname);
}

std::string pingText(const TServ& s) {
    return s.ping == -1 ? std::string() : std::to_string(s.ping);
}

std::array<std::string, kSections> cells(const TServ& s, bool codes) {
    return {shownName(s, codes), s.map, s.type, s.load, s.ip, pingText(s)};
}

std::string table(const ListingResult& r, bool codes) {
    std::vector<std::array<std::string, kSections>> lines;
    lines.push_back({});
    std::copy(kTitles.begin(), kTitles.end(), lines.back().begin());
    for (const TServ& s : r.rows) {
        lines.push_back(cells(s, codes));
        for (std::string& cell : lines.back())
            cell = terminalSafe(cell);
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

std::string json(const ListingResult& r) {
    QJsonArray rows;
    for (const TServ& s : r.rows) {
        // The load is players, '/', maximum, each one character or absent (a short record
        // lacks both or the maximum).
        const bool players = s.load.size() >= 2;
        QJsonObject o;
        o["hostname"] = unicode(cleanstr(s.hostname));
        o["hostname_raw"] = unicode(s.hostname);
        o["map"] = unicode(s.map);
        o["type"] = unicode(s.type);
        o["players"] = players ? loadPart(s.load, 0) : QString();
        o["max_players"] = s.load.size() == 3 ? loadPart(s.load, 2) : QString();
        o["ip"] = unicode(s.ip);
        o["ping"] = s.ping == -1 ? QJsonValue(QJsonValue::Null) : QJsonValue(s.ping);
        rows.append(o);
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Indented).toStdString();
}

// RFC 4180: a field with a quote, comma, line break or other control byte is quoted, its
// quotes doubled.
std::string csvField(const std::string& cp1251) {
    const bool quote = std::any_of(cp1251.begin(), cp1251.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return c == '"' || c == ',' || b < 0x20 || b == 0x7F;
    });
    std::string text = cp1251ToUtf8(cp1251);
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string csv(const ListingResult& r, bool codes) {
    std::string out = "hostname,map,type,load,ip,ping\r\n";
    for (const TServ& s : r.rows) {
        const auto line = cells(s, codes);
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
