#include "platform/qt/Fonts.h"
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

namespace vandrel {

namespace {
// Debian's fonts-wine puts its faces here, outside fontconfig's search path; a Windows program
// under Wine sees them through the drive Z:, Wine's name for the Unix root.
#ifdef _WIN32
constexpr const char* kWineFontDir = "Z:/usr/share/wine/fonts/";
bool wineFaces = false; // Tahoma is Wine's, not the system's
#else
constexpr const char* kWineFontDir = "/usr/share/wine/fonts/";
#endif

// The original sizes are points at 96 dpi; the window's layout is in pixels, so keep pixels.
QFont font(const char* family, int pixels, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setStyleHint(QFont::SansSerif); // the system sans when the face is missing
    f.setPixelSize(pixels);
    f.setBold(bold);
    // Whole-pixel advances and solid glyphs, as the original platform drew these small faces.
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}
} // namespace

void loadWineFonts() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
#ifdef _WIN32
    // Every Windows has Tahoma. Wine offers a program only the faces of the prefix's Fonts folder
    // and registry, which in a new Debian prefix hold none of fonts-wine's.
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return;
    wineFaces = true;
#endif
    // (A Windows program under Wine is refused the bitmap-only MS Sans Serif: its window face is
    // then Tahoma.)
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"}) {
        const QString path = QString::fromLatin1(kWineFontDir) + QString::fromLatin1(file);
        if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
    }
}

QFont listFont() {
    return font("Tahoma", 11, true);
}
QFont tahomaFont() {
    return font("Tahoma", 11, false);
}
QFont tahomaFont(int pixels, bool bold) {
    return font("Tahoma", pixels, bold);
}
QFont windowFont() {
#ifdef _WIN32
    // Windows' MS Sans Serif is a bitmap face, and Qt asks a bitmap face for the cell height it
    // listed as its em, which gives the next size up (10 points for 8, too large for the
    // layout). Its outline twin of the same metrics, or Tahoma where that is missing (Wine).
    QFont f = font("Microsoft Sans Serif", 11, false);
    f.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")});
    return f;
#else
    return font("MS Sans Serif", 11, false);
#endif
}

QFont fontAtRatio(const QFont& font, qreal ratio) {
    if (qFuzzyCompare(ratio, 1.0)) return font;
    QFont f = font;
    const QFontInfo shown(font);
#ifdef _WIN32
    const bool wineTahoma = wineFaces; // Windows' own Tahoma Bold is bold at every size
#else
    const bool wineTahoma = true;
#endif
    const bool boldOnlyInBitmaps =
        wineTahoma && shown.bold() && shown.family() == QLatin1String("Tahoma");
    if (boldOnlyInBitmaps) {
        // Wine's Tahoma Bold is bold only in its bitmap strikes (9 to 16 pixels); its outlines
        // have the regular strokes. DejaVu Sans Condensed is to Verdana what Tahoma is.
        f.setFamily(QStringLiteral("DejaVu Sans Condensed"));
    } else if (!QFontDatabase::isSmoothlyScalable(shown.family(), shown.styleName())) {
        f.setFamily(QStringLiteral("Tahoma"));
    }
    f.setHintingPreference(QFont::PreferDefaultHinting);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

} // namespace vandrel
