// Renders the program's icon into a hicolor icon theme tree at build time:
//   vandrel-icons OUTDIR SIZE...
// gives OUTDIR/hicolor/SIZExSIZE/apps/vandrel.png for each size and
// OUTDIR/hicolor/scalable/apps/vandrel.svg.
#include "platform/qt/ProgramIcon.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

namespace {

constexpr int kSvgSize = 128;

// The size sets both the pixels and the folder: 48 gives 48x48/apps. False when the folder or the
// file cannot be written.
bool writePng(const QString& theme, int size) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the icon paints nothing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    vandrel::paintProgramIcon(p, size);
    // Painting must end before the image is saved.
    p.end();
    return QDir().mkpath(dir) && image.save(dir + "/vandrel.png");
}

bool writeSvg(const QString& theme) {
    const QString dir = theme + "/scalable/apps";
    // The generator creates the file but not its folders.
    if (!QDir().mkpath(dir)) return false;
    QSvgGenerator svg;
    svg.setFileName(dir + "/vandrel.svg");
    svg.setSize(QSize(kSvgSize, kSvgSize));
    // With the view box equal to the size, one painter unit is one SVG unit.
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    svg.setTitle(QStringLiteral("Vandrel"));
    QPainter p;
    if (!p.begin(&svg)) return false;
    vandrel::paintProgramIcon(p, kSvgSize);
    // Ending the painter writes the document out, so its result counts too.
    return p.end();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts for the letter; run it with -platform offscreen
    // Qt has already removed its own options, such as -platform, so OUTDIR stays at index 1.
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: vandrel-icons OUTDIR SIZE...\n");
        return 2;
    }
    const QString theme = args[1] + "/hicolor";
    for (qsizetype i = 2; i < args.size(); ++i) {
        bool number = false;
        const int size = args[i].toInt(&number);
        // Stops at the first bad size; icons written before it stay.
        if (!number || size <= 0 || !writePng(theme, size)) {
            std::fprintf(stderr, "vandrel-icons: cannot write the %s icon\n", qPrintable(args[i]));
            return 1;
        }
    }
    if (!writeSvg(theme)) {
        std::fprintf(stderr, "vandrel-icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
