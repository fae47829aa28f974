#include "settings/RegFile.h"
#include <algorithm>

namespace vandrel {

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimFront(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    s = trimFront(s);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && sameRegName(s.substr(0, prefix.size()), prefix);
}

int hexValue(char c) {
    c = lowerAscii(c);
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Physical lines, split at LF; a CR before the LF goes with the trimming.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line) {
        if (done_) return false;
        size_t end = rest_.find('\n');
        if (end == std::string_view::npos) {
            line = rest_;
            done_ = true;
        } else {
            line = rest_.substr(0, end);
            rest_.remove_prefix(end + 1);
        }
        return true;
    }

  private:
    std::string_view rest_;
    bool done_ = false;
};

// A double-quoted text with \\ and \" escapes, taken off the front of `s`. A backslash before
// any other character stays as it is: hand-written paths often have single backslashes.
std::optional<std::string> takeQuoted(std::string_view& s) {
    if (s.empty() || s.front() != '"') return std::nullopt;
    std::string text;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return text;
        }
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) c = s[++i];
        text += c;
    }
    return std::nullopt;
}

// A REG_SZ ends at its first NUL.
std::string cutAtNul(std::string text) {
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

std::optional<std::vector<uint8_t>> parseHexBytes(std::string_view s) {
    std::vector<uint8_t> bytes;
    s = trim(s);
    if (s.empty()) return bytes;
    while (true) {
        size_t comma = s.find(',');
        std::string_view token = trim(s.substr(0, comma));
        if (token.empty() || token.size() > 2) return std::nullopt;
        int value = 0;
        for (char c : token) {
            int digit = hexValue(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        bytes.push_back(uint8_t(value));
        if (comma == std::string_view::npos) return bytes;
        s.remove_prefix(comma + 1);
    }
}

std::optional<uint32_t> parseDword(std::string_view s) {
    s = trim(s);
    if (s.empty() || s.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : s) {
        int digit = hexValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

// The part after '=': "text", dword:x, hex:bytes, or hex(1):bytes (a REG_SZ that has line
// breaks). Other types and anything unreadable give nothing.
std::optional<RegData> parseData(std::string_view s) {
    if (s.starts_with('"')) {
        auto text = takeQuoted(s);
        if (!text || !trim(s).empty()) return std::nullopt;
        return cutAtNul(std::move(*text));
    }
    if (startsWithNoCase(s, "dword:")) {
        if (auto value = parseDword(s.substr(6))) return *value;
        return std::nullopt;
    }
    if (startsWithNoCase(s, "hex:")) {
        if (auto bytes = parseHexBytes(s.substr(4))) return std::move(*bytes);
        return std::nullopt;
    }
    if (startsWithNoCase(s, "hex(1):")) {
        if (auto bytes = parseHexBytes(s.substr(7)))
            return cutAtNul(std::string(bytes->begin(), bytes->end()));
        return std::nullopt;
    }
    return std::nullopt;
}

void appendHexBytes(std::string& out, const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (i) out += ',';
        out += kHexDigits[bytes[i] >> 4];
        out += kHexDigits[bytes[i] & 15];
    }
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

void appendData(std::string& out, const RegData& data) {
    if (auto* text = std::get_if<std::string>(&data)) {
        std::string s = cutAtNul(*text);
        if (s.find_first_of("\r\n") == std::string::npos) return appendQuoted(out, s);
        // A quoted text cannot hold a line break; the bytes with their NUL can.
        out += "hex(1):";
        appendHexBytes(out, reinterpret_cast<const uint8_t*>(s.c_str()), s.size() + 1);
    } else if (auto* value = std::get_if<uint32_t>(&data)) {
        out += "dword:";
        for (int shift = 28; shift >= 0; shift -= 4)
            out += kHexDigits[(*value >> shift) & 15];
    } else {
        const auto& bytes = std::get<std::vector<uint8_t>>(data);
        out += "hex:";
        appendHexBytes(out, bytes.data(), bytes.size());
    }
}
} // namespace

bool sameRegName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

const RegData* RegValues::find(std::string_view name) const {
    for (const auto& [n, data] : values_)
        if (sameRegName(n, name)) return &data;
    return nullptr;
}

void RegValues::set(std::string_view name, RegData data) {
    for (auto& [n, d] : values_)
        if (sameRegName(n, name)) {
            d = std::move(data);
            return;
        }
    values_.emplace_back(std::string(name), std::move(data));
}

std::optional<RegValues> parseRegFile(std::string_view text, std::string_view keyPath) {
    std::optional<RegValues> values;
    bool inKey = false;
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        line = trim(line);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            inKey = sameRegName(line.substr(1, line.size() - 2), keyPath);
            if (inKey && !values) values.emplace();
            continue;
        }
        if (!inKey) continue;
        auto name = takeQuoted(line);
        if (!name) continue;
        line = trimFront(line);
        if (!line.starts_with('=')) continue;
        std::string data(trimFront(line.substr(1)));
        // Long hex values go on over lines that end with a backslash.
        if (startsWithNoCase(data, "hex")) {
            std::string_view more;
            while (data.ends_with('\\') && lines.next(more)) {
                data.pop_back();
                data += trim(more);
            }
        }
        if (auto value = parseData(data)) values->set(*name, std::move(*value));
    }
    return values;
}

std::string formatRegFile(std::string_view keyPath, const RegValues& values) {
    std::string out = "REGEDIT4\r\n\r\n[";
    out += keyPath;
    out += "]\r\n";
    for (const auto& [name, data] : values.all()) {
        appendQuoted(out, name);
        out += '=';
        appendData(out, data);
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}

} // namespace vandrel
