#pragma once
#include <string>

namespace vandrel {

// CP1251 bytes -> UTF-8, for the screen and clipboard edge. Every byte maps.
std::string cp1251ToUtf8(const std::string& bytes);
// UTF-8 -> CP1251; characters outside the code page become '?'.
std::string utf8ToCp1251(const std::string& utf8);

} // namespace vandrel
