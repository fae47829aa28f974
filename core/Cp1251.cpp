/*
 * Converts text between CP1251 bytes and Unicode (UTF-8, UTF-16) and compares CP1251 letters
 * without regard to case. One table, kHigh, serves both directions: cp1251Char indexes it,
 * fromUnicode searches it. Decoding from CP1251 cannot fail; encoding into it puts '?' for what
 * the table lacks. Lower-casing takes each byte value to Unicode and back once, then answers from
 * a cached table.
 */
#include "core/Cp1251.h"
#include <array>
#include <cstdint>

namespace vandrel {

namespace {
// Unicode of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHigh{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // 0xF8
};

// Writes at most three bytes, enough up to U+FFFF, and cp1251Char yields nothing higher. 0x20AC
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The CP1251 byte of a code point, or -1.
int fromUnicode(char32_t c) {
    if (c < 0x80) return int(c);
    // The entries are distinct, so the first match is the only one: 0x0410 is found at index 64
    // and gives 0xC0.
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return int(0x80 + i);
    return -1;
}

char16_t lowerCase(char16_t c) {
    // Both alphabets keep the small letters 0x20 above the capitals: 0x0410 becomes 0x0430.
    if ((c >= u'A' && c <= u'Z') || (c >= 0x0410 && c <= 0x042F)) return char16_t(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F) return char16_t(c + 0x50); // Ё, Ђ, Є, І, Ї, Ў, ...
    if (c == 0x0490) return 0x0491;                            // Ґ
    return c;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed.
size_t decodeUtf8(const std::string& s, size_t i, char32_t& c) {
    // The smallest code point each length may carry, indexed by len. The bytes C1 9E decode to
    // 0x5E, below kMin[2] = 0x80, and are refused.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    const uint8_t b = uint8_t(s[i]);
    size_t len;
    if (b < 0x80)
        len = 1, c = b;
    else if ((b & 0xE0) == 0xC0)
        len = 2, c = b & 0x1F;
    else if ((b & 0xF0) == 0xE0)
        len = 3, c = b & 0x0F;
    else if ((b & 0xF8) == 0xF0)
        len = 4, c = b & 0x07;
    else
        return 0;
    // Must come before the loop, which reads s[i + k] unchecked. The subtraction cannot wrap as
    // long as the caller keeps i below s.size().
    if (len > s.size() - i) return 0;
    for (size_t k = 1; k < len; ++k) {
        const uint8_t cb = uint8_t(s[i + k]);
        if ((cb & 0xC0) != 0x80) return 0;
        c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms would smuggle in ASCII such as '^' or CR.
    if (c < kMin[len] || c > 0x10FFFF) return 0;
    return len;
}
} // namespace

char16_t cp1251Char(unsigned char byte) {
    return byte < 0x80 ? char16_t(byte) : kHigh[byte - 0x80];
}

std::string cp1251ToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes)
        appendUtf8(out, cp1251Char(uint8_t(b)));
    return out;
}

std::string utf8ToCp1251(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const size_t len = decodeUtf8(utf8, i, c);
        // Skips a single byte, so that decoding can resume at the very next one: a text ending in
        // E2 82 gives two '?'.
        if (len == 0) {
            out += '?';
            ++i;
            continue;
        }
        const int v = fromUnicode(c);
        out += v < 0 ? '?' : char(v);
        i += len;
    }
    return out;
}

std::filesystem::path fileSystemPath(const std::string& path) {
    // UTF-8 here; on Windows the path converts it to wide text.
    const std::string utf8 = cp1251ToUtf8(path);
    // char8_t marks the bytes as UTF-8; from a plain std::string the path would take them in the
    // platform's narrow encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf16ToCp1251(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        const bool pair = u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() &&
                          units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        // Steps over the low half as well. A lone surrogate takes the other way and gives '?'
        // because kHigh has no such entry.
        if (pair) ++i;
        const int v = pair ? -1 : fromUnicode(u);
        out += v < 0 ? '?' : char(v);
    }
    return out;
}

unsigned char cp1251Lower(unsigned char byte) {
    // Filled at the first call. 0xA8 goes to 0x0401, then 0x0451, then 0xB8; a byte whose lower
    // case had no CP1251 form would stay as it is.
    static const std::array<unsigned char, 256> kLower = [] {
        std::array<unsigned char, 256> lower{};
        for (int b = 0; b < 256; ++b) {
            const int l = fromUnicode(lowerCase(cp1251Char(uint8_t(b))));
            lower[size_t(b)] = uint8_t(l < 0 ? b : l);
        }
        return lower;
    }();
    return kLower[byte];
}

bool beginsWithCaseless(std::string_view text, std::string_view prefix) {
    // Keeps text[i] in range below; an empty prefix matches any text.
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (cp1251Lower(uint8_t(text[i])) != cp1251Lower(uint8_t(prefix[i]))) return false;
    return true;
}

bool isControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == 0x98;
}

std::string showControls(const std::string& cp1251) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(cp1251.size());
    for (char c : cp1251) {
        // Unsigned, so that b >> 4 stays within 0 to 15: 0x0D is written as \x0D.
        const auto b = static_cast<unsigned char>(c);
        if (isControlByte(b))
            out += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
        else
            out += c;
    }
    return out;
}

} // namespace vandrel
