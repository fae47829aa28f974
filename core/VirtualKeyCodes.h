#pragma once
// Windows virtual-key codes: the program's shortcuts are defined in them.
#include <cstdint>

namespace vandrel {

constexpr uint16_t kVkC = 67;
constexpr uint16_t kVkR = 82;
constexpr uint16_t kVkNumpad0 = 96;
constexpr uint16_t kVkNumpad3 = 99;
constexpr uint16_t kVkF1 = 112;
constexpr uint16_t kVkF3 = 114;
constexpr uint16_t kVkF10 = 121;
constexpr uint16_t kVkReturn = 13;
constexpr uint16_t kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36;
constexpr uint16_t kVkUp = 38, kVkDown = 40;
constexpr uint16_t kVkApps = 93; // the Menu key

} // namespace vandrel
