#include "settings/RegFile.h"
#include "core/Cp1251.h"
#include <algorithm>

namespace vandrel {

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::string_view kRegedit4 = "REGEDIT4";
constexpr std::string_view kVersion5 = "Windows Registry Editor Version 5.00";
constexpr uint32_t kRegSz = 1, kRegExpandSz = 2, kRegMultiSz = 7;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string lowerName(std::string_view name) {
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(), lowerAscii);
    return lower;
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
    // Whether the last line has been taken.
    bool done() const { return done_; }

  private:
    std::string_view rest_;
    bool done_ = false;
};

// Little-endian UTF-16 bytes as CP1251; an odd last byte is no character.
std::string utf16leToCp1251(const uint8_t* bytes, size_t size) {
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return utf16ToCp1251(units);
}

// The file's text in CP1251: UTF-16 after its byte-order mark, UTF-8 after its mark or under
// the version-5 header, else the bytes themselves (REGEDIT4 is written in the ANSI code page).
std::string decodeFile(std::string_view bytes) {
    if (bytes.starts_with("\xff\xfe"))
        return utf16leToCp1251(reinterpret_cast<const uint8_t*>(bytes.data()) + 2,
                               bytes.size() - 2);
    const bool bom = bytes.starts_with("\xef\xbb\xbf");
    if (bom) bytes.remove_prefix(3);
    if (bom || startsWithNoCase(trimFront(bytes), kVersion5))
        return utf8ToCp1251(std::string(bytes));
    return std::string(bytes);
}

// The character an escape stands for; nothing when the pair is not an escape. The last three
// are what Wine's regedit writes for CR, LF and NUL.
std::optional<char> unescaped(char c, bool controls) {
    switch (c) {
    case '\\':
    case '"':
        return c;
    case 'r':
        return controls ? std::optional('\r') : std::nullopt;
    case 'n':
        return controls ? std::optional('\n') : std::nullopt;
    case '0':
        return controls ? std::optional('\0') : std::nullopt;
    default:
        return std::nullopt;
    }
}

// A double-quoted text taken off the front of `s`, with the escapes \\ and \" and, with
// `controls`, \r \n \0. A backslash before any other character stays as it is; `lone` tells
// whether there was one.
std::optional<std::string> takeQuoted(std::string_view& s, bool controls, bool& lone) {
    lone = false;
    if (s.empty() || s.front() != '"') return std::nullopt;
    std::string text;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return text;
        }
        if (c == '\\') {
            auto e = i + 1 < s.size() ? unescaped(s[i + 1], controls) : std::nullopt;
            lone = lone || !e;
            if (e) {
                c = *e;
                ++i;
            }
        }
        text += c;
    }
    return std::nullopt;
}

// A quoted text as a regedit file means it. In REGEDIT4 a text with a lone backslash was
// written by hand (paths such as C:\NFK\nfk.exe), so its backslashes stay but for \\ and \".
std::optional<std::string> takeQuoted(std::string_view& s, bool version5) {
    const std::string_view start = s;
    bool lone = false;
    auto text = takeQuoted(s, true, lone);
    if (!text || version5 || !lone) return text;
    s = start;
    return takeQuoted(s, false, lone);
}

// A value's name: quoted, or @ for the key's default value, whose name is empty.
std::optional<std::string> takeName(std::string_view& s, bool version5) {
    if (!s.starts_with('@')) return takeQuoted(s, version5);
    s.remove_prefix(1);
    return std::string();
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

// One to eight hex digits.
std::optional<uint32_t> parseHex32(std::string_view s) {
    if (s.empty() || s.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : s) {
        int digit = hexValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

// hex(N):bytes. The texts of the string types are UTF-16 in the version-5 form.
std::optional<RegData> parseTypedHex(std::string_view s, bool version5) {
    const size_t close = s.find("):");
    if (close == std::string_view::npos) return std::nullopt;
    auto type = parseHex32(s.substr(4, close - 4));
    auto bytes = parseHexBytes(s.substr(close + 2));
    if (!type || !bytes) return std::nullopt;
    const bool text = *type == kRegSz || *type == kRegExpandSz || *type == kRegMultiSz;
    if (text && version5) {
        if (bytes->size() % 2) return std::nullopt;
        std::string ansi = utf16leToCp1251(bytes->data(), bytes->size());
        bytes->assign(ansi.begin(), ansi.end());
    }
    if (*type == kRegSz) return cutAtNul(std::string(bytes->begin(), bytes->end()));
    return RegOther{*type, std::move(*bytes)};
}

// The part after '=': "text", dword:x, hex:bytes or hex(N):bytes. Anything else, unreadable
// data and deletions ("-") give nothing.
std::optional<RegData> parseData(std::string_view s, bool version5) {
    if (s.starts_with('"')) {
        auto text = takeQuoted(s, version5);
        if (!text || !trim(s).empty()) return std::nullopt;
        return cutAtNul(std::move(*text));
    }
    if (startsWithNoCase(s, "dword:")) {
        if (auto value = parseHex32(trim(s.substr(6)))) return *value;
        return std::nullopt;
    }
    if (startsWithNoCase(s, "hex:")) {
        if (auto bytes = parseHexBytes(s.substr(4))) return std::move(*bytes);
        return std::nullopt;
    }
    if (startsWithNoCase(s, "hex(")) return parseTypedHex(s, version5);
    return std::nullopt;
}

void appendHexBytes(std::string& out, const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (i) out += ',';
        out += kHexDigits[bytes[i] >> 4];
        out += kHexDigits[bytes[i] & 15];
    }
}

// Texts with line breaks go as hex(1), which names cannot: theirs are escaped.
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"' || c == '\r' || c == '\n') out += '\\';
        out += c == '\r' ? 'r' : c == '\n' ? 'n' : c;
    }
    out += '"';
}

void appendHex32(std::string& out, uint32_t value, bool leadingZeros) {
    bool digits = leadingZeros;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const uint32_t digit = (value >> shift) & 15;
        digits = digits || digit || shift == 0;
        if (digits) out += kHexDigits[digit];
    }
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
        appendHex32(out, *value, true);
    } else if (auto* bytes = std::get_if<std::vector<uint8_t>>(&data)) {
        out += "hex:";
        appendHexBytes(out, bytes->data(), bytes->size());
    } else {
        const auto& other = std::get<RegOther>(data);
        out += "hex(";
        appendHex32(out, other.type, false);
        out += "):";
        appendHexBytes(out, other.bytes.data(), other.bytes.size());
    }
}
} // namespace

bool sameRegName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

const RegData* RegValues::find(std::string_view name) const {
    auto it = index_.find(lowerName(name));
    return it == index_.end() ? nullptr : &values_[it->second].second;
}

void RegValues::set(std::string_view name, RegData data) {
    auto [it, added] = index_.try_emplace(lowerName(name), values_.size());
    if (added)
        values_.emplace_back(std::string(name), std::move(data));
    else
        values_[it->second].second = std::move(data);
}

RegFileContent readRegFile(std::string_view bytes, std::string_view keyPath) {
    const std::string text = decodeFile(bytes);
    RegFileContent content;
    auto& values = content.values;
    bool inKey = false, seenLine = false, version5 = false;
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        line = trim(line);
        if (line.empty()) continue;
        const bool first = !seenLine;
        seenLine = true;
        if (first && (sameRegName(line, kRegedit4) || sameRegName(line, kVersion5))) {
            version5 = sameRegName(line, kVersion5);
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            inKey = sameRegName(line.substr(1, line.size() - 2), keyPath);
            if (inKey && !values) values.emplace();
            // Another key, or a deletion of one, is not kept.
            content.whole = content.whole && inKey;
            continue;
        }
        bool taken = false;
        if (auto name = inKey ? takeName(line, version5) : std::nullopt) {
            line = trimFront(line);
            if (line.starts_with('=')) {
                std::string data(trimFront(line.substr(1)));
                // Long hex values go on over lines that end with a backslash. One that goes on
                // to the end of the file, where regedit ends every line, was cut off there.
                bool cut = false;
                if (startsWithNoCase(data, "hex")) {
                    std::string_view more;
                    while (!cut && data.ends_with('\\')) {
                        data.pop_back();
                        cut = !lines.next(more) || lines.done();
                        data += trim(more);
                    }
                }
                if (auto value = cut ? std::nullopt : parseData(data, version5)) {
                    taken = !values->find(*name); // a value given again loses the first one
                    values->set(*name, std::move(*value));
                }
            }
        }
        content.whole = content.whole && taken;
    }
    return content;
}

std::optional<RegValues> parseRegFile(std::string_view bytes, std::string_view keyPath) {
    return readRegFile(bytes, keyPath).values;
}

std::string formatRegFile(std::string_view keyPath, const RegValues& values) {
    std::string out = std::string(kRegedit4) + "\r\n\r\n[";
    out += keyPath;
    out += "]\r\n";
    for (const auto& [name, data] : values.all()) {
        if (name.empty())
            out += '@';
        else
            appendQuoted(out, name);
        out += '=';
        appendData(out, data);
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}

} // namespace vandrel
