#pragma once
#include <QFont>

namespace vandrel {

// Loads Tahoma, Tahoma Bold and MS Sans Serif from Debian's fonts-wine (not on fontconfig's
// path) into the application; harmless when absent or called twice. Needs a QGuiApplication.
void loadWineFonts();
// Sizes are the original points at 96 dpi, as pixels; glyphs are drawn without antialiasing.
QFont listFont();                        // "Tahoma", 8 pt (11 px), bold: the server list
QFont tahomaFont();                      // "Tahoma", 8 pt (11 px): the address box
QFont tahomaFont(int pixels, bool bold); // "Tahoma" of another size: the About dialog
QFont windowFont();                      // "MS Sans Serif", 11 px: the window and its controls

} // namespace vandrel
