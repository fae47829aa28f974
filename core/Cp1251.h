#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace vandrel {

// Unicode of one CP1251 byte. 0x98, unassigned in the code page, stays U+0098.
char16_t cp1251Char(unsigned char byte);
// CP1251 bytes -> UTF-8, for the screen and clipboard edge. Every byte maps.
std::string cp1251ToUtf8(const std::string& bytes);
// UTF-8 -> CP1251; characters outside the code page and malformed sequences become '?'.
std::string utf8ToCp1251(const std::string& utf8);
// A path text of the settings (CP1251) as the file system names it.
std::filesystem::path fileSystemPath(const std::string& path);
// UTF-16 code units -> CP1251, with '?' as above (a surrogate pair gives one '?').
std::string utf16ToCp1251(std::u16string_view units);

// The byte of the lower-case letter of a CP1251 capital (Latin and Cyrillic); any other byte
// as it is.
unsigned char cp1251Lower(unsigned char byte);
// True when `text` begins with `prefix`, letters of either case alike, as file managers match.
bool beginsWithCaseless(std::string_view text, std::string_view prefix);

// The bytes a terminal, a spreadsheet or a log reader would act on: C0 controls, DEL, and
// 0x98, which decodes to the C1 control U+0098. Every other byte is a printable character.
bool isControlByte(unsigned char byte);
// The text with each control byte shown as \xNN (upper-case hex), the rest as it is, for
// output that a person reads. Backslashes stay as they are.
std::string showControls(const std::string& cp1251);

} // namespace vandrel
