#pragma once
// The ports and the settings carry CP1251 bytes; Qt's texts, translations among them, are
// Unicode. Cyrillic fits the code page, and every byte of it has a character, so the trip is
// lossless both ways.
#include "core/Cp1251.h"
#include <QString>
#include <string>

namespace vandrel {

inline QString screenText(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}

inline std::string portText(const QString& text) {
    return utf16ToCp1251(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
}

} // namespace vandrel
