#pragma once
#include <QFont>

namespace vandrel {

// Loads Tahoma, Tahoma Bold and MS Sans Serif from Debian's fonts-wine (not on fontconfig's
// path) into the application; harmless when absent or called twice. Needs a QGuiApplication.
// On Windows only where the system has no Tahoma: under Wine, through its drive Z:.
void loadWineFonts();
// Sizes are the original points at 96 dpi, as pixels; glyphs are drawn without antialiasing.
QFont listFont();                        // "Tahoma", 8 pt (11 px), bold: the server list
QFont tahomaFont();                      // "Tahoma", 8 pt (11 px): the address box
QFont tahomaFont(int pixels, bool bold); // "Tahoma" of another size: the About dialog
QFont windowFont();                      // "MS Sans Serif", 11 px: the window and its controls
                                         // (on Windows its outline twin)

// One of the fonts above for a device of another pixel ratio; at ratio 1 it is returned
// unchanged. At ratio 1 the Wine faces draw from their bitmap strikes. Qt scales what it paints
// by the ratio, which bitmaps cannot follow (their glyphs keep their size while their places
// scale): so "MS Sans Serif", which has bitmaps only, gives way to Tahoma's outlines, as on
// Windows' dialogs, and bold Tahoma, whose outlines are not bold, to DejaVu Sans Condensed Bold.
// Glyphs are smoothed there.
QFont fontAtRatio(const QFont& font, qreal ratio);

} // namespace vandrel
