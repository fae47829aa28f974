/*
 * Draws into small in-memory images through ImageCanvas and colouredTextOut, then reads the pixels
 * back and compares them with exact colours, a reference picture or Qt's own font metrics. Where
 * pixels are checked, painting is finished first: the canvas lives in an inner block that closes
 * before the image is read, or end() is called. Two helpers reduce a picture to its set of colours
 * and to the columns one colour spans. The font test at the start checks which faces the program's
 * font functions resolve to.
 */
#include "platform/qt/ImageCanvas.h"
#include "app/ColouredText.h"
#include "platform/qt/Fonts.h"
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>
#include <set>

using namespace vandrel;

namespace {
const QRgb kWhitePx = qRgb(255, 255, 255);
const QRgb kRedPx = qRgb(255, 0, 0);

// Format_RGB32 has no transparency, so pixel() gives opaque values that compare equal to those
// made by qRgb.
QImage blank(int w, int h, QRgb colour = kWhitePx) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Comparing the whole set, not just looking for a colour, also rules out blended shades: smoothed
// glyph edges would add colours of their own.
std::set<QRgb> coloursIn(const QImage& img) {
    std::set<QRgb> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.insert(img.pixel(x, y));
    return out;
}

// Leftmost and rightmost column holding the colour; -1, -1 when absent.
std::pair<int, int> columnsOf(const QImage& img, QRgb colour) {
    // Columns are visited left to right, so the first hit fixes lo and the latest one is hi; one
    // hit settles a column. An absent colour gives -1, which would pass as "left of" anything, so
    // the order checks come after a check that the colours are there.
    int lo = -1, hi = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) == colour) {
                if (lo < 0) lo = x;
                hi = x;
                break;
            }
    return {lo, hi};
}
} // namespace

TEST(Fonts, ProgramFacesComeFromTheWineFonts) {
    if (!QFile::exists("/usr/share/wine/fonts/tahomabd.ttf")) GTEST_SKIP() << "no fonts-wine";
    const QFontInfo list(listFont());
    EXPECT_EQ(list.family(), "Tahoma");
    EXPECT_TRUE(list.bold());
    EXPECT_EQ(list.pixelSize(), 11);
    EXPECT_FALSE(QFontInfo(tahomaFont()).bold());
    EXPECT_EQ(QFontInfo(tahomaFont()).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(windowFont()).family(), "MS Sans Serif");

    // Loading the fonts again must leave the number of known families as it was.
    const auto families = QFontDatabase::families().size();
    loadWineFonts();
    EXPECT_EQ(QFontDatabase::families().size(), families);
}

TEST(ImageCanvas, ColourCodesPaintTheirColours) {
    QImage img = blank(200, 20);
    {
        ImageCanvas c(img, listFont());
        colouredTextOut(c, 2, 3, false, "^1Red^2Go");
    }
    const QRgb green = qRgb(36, 255, 0);
    EXPECT_EQ(coloursIn(img), (std::set<QRgb>{kWhitePx, kRedPx, green}));
    EXPECT_LT(columnsOf(img, kRedPx).second, columnsOf(img, green).first);

    // The selected row: the caller's fill stays, the default text colour is white.
    QImage sel = blank(200, 20);
    {
        ImageCanvas c(sel, listFont());
        // The canvas takes blue in the high byte: A8, 95, 87 are blue 168, green 149, red 135,
        // hence qRgb(135, 149, 168) below.
        c.setFillColour(0xA89587);
        c.fillRect(0, 0, 200, 19);
        colouredTextOut(c, 5, 3, true, "^3go^7x");
    }
    EXPECT_EQ(coloursIn(sel), (std::set<QRgb>{kWhitePx, qRgb(135, 149, 168), qRgb(255, 255, 0)}));
    // The fill ends above row 19, which stays white across the whole width. The copy cuts that row
    // off, so the white found is that of the "x" alone.
    EXPECT_LT(columnsOf(sel, qRgb(255, 255, 0)).second,
              columnsOf(sel.copy(0, 0, 200, 19), kWhitePx).first);
}

TEST(ImageCanvas, CharactersStandOnePixelFurtherThanInOnePiece) {
    const QFont font = listFont();
    QImage piece = blank(60, 16), chars = blank(60, 16);
    int wH, wI;
    {
        ImageCanvas c(piece, font);
        c.textOut(0, 0, "HIH");
        wH = c.textWidth("H");
        wI = c.textWidth("I");
        ASSERT_EQ(c.textWidth("HIH"), 2 * wH + wI); // no kerning between these
    }
    {
        ImageCanvas c(chars, font);
        colouredTextOut(c, 0, 0, false, "HIH");
    }
    // The one-piece picture with a blank column after each of the first two characters.
    const auto expected = [&](int x, int y) {
        // Maps a column of the spaced text back to the one-piece picture. With wH 8 and wI 5,
        // column 8 is blank, 9 to 13 come from 8 to 12, column 14 is blank, and from 15 on the
        // source is two columns to the left.
        if (x < wH) return piece.pixel(x, y);
        if (x == wH) return kWhitePx;
        if (x <= wH + wI) return piece.pixel(x - 1, y);
        if (x == wH + wI + 1) return kWhitePx;
        return piece.pixel(x - 2, y);
    };
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 2 * wH + wI + 2; ++x) {
            ASSERT_EQ(chars.pixel(x, y), expected(x, y)) << x << "," << y;
            ink += chars.pixel(x, y) != kWhitePx;
        }
    // Two empty pictures would match as well, so some ink is required.
    EXPECT_GT(ink, 20);
}

TEST(ImageCanvas, TextBackgroundFillsItsBoxInTheFillColour) {
    const QFont font = listFont();
    QImage img = blank(80, 30, qRgb(0, 0, 0));
    int w;
    {
        ImageCanvas c(img, font);
        c.setFillColour(0x123456); // 0x00BBGGRR
        c.setFontColour(0x0000FF);
        c.textOut(10, 5, "Ab");
        w = c.textWidth("Ab");
    }
    // The box is as wide as the measured text and as high as the font, with its right and bottom
    // edges left out. Inside, a pixel is either fill or font colour; outside, the black ground
    // must be untouched.
    const int h = QFontMetrics(font).height();
    const QRgb fill = qRgb(0x56, 0x34, 0x12);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inBox = x >= 10 && x < 10 + w && y >= 5 && y < 5 + h;
            const QRgb px = img.pixel(x, y);
            if (inBox)
                EXPECT_TRUE(px == fill || px == kRedPx) << x << "," << y;
            else
                EXPECT_EQ(px, qRgb(0, 0, 0)) << x << "," << y;
        }
    EXPECT_EQ(img.pixel(10, 5), fill);
    EXPECT_GE(columnsOf(img, kRedPx).first, 10);
}

TEST(ImageCanvas, SameCharacterTakesEachColourAndEdgesCutText) {
    QImage img = blank(40, 20);
    {
        ImageCanvas c(img, listFont());
        // The same letter twice in a row, so a glyph kept in its first colour and used again would
        // leave the green out.
        colouredTextOut(c, 2, 3, false, "^1W^2W");
        colouredTextOut(c, 37, 3, false, "^4W");  // cut by the right edge
        colouredTextOut(c, 20, -6, false, "^6W"); // cut by the top edge
    }
    const QRgb green = qRgb(36, 255, 0), blue = qRgb(0, 0, 255), magenta = qRgb(255, 0, 255);
    EXPECT_EQ(coloursIn(img), (std::set<QRgb>{kWhitePx, kRedPx, green, blue, magenta}));
    EXPECT_LT(columnsOf(img, kRedPx).second, columnsOf(img, green).first);
    // The cut letter starts at column 37 of 40; its visible part must neither vanish nor move left
    // to fit.
    EXPECT_GE(columnsOf(img, blue).first, 37);
}

TEST(ImageCanvas, FillRectCoversLeftTopButNotRightBottom) {
    QImage img = blank(10, 10);
    {
        ImageCanvas c(img, listFont());
        c.setFillColour(0xFF0000); // blue
        c.fillRect(2, 3, 5, 7);
        c.fillRect(6, 6, 6, 9);   // empty
        c.fillRect(8, 8, 7, 7);   // inverted
        c.fillRect(-5, -5, 1, 1); // clipped by the image
        EXPECT_EQ(c.width(), 10);
        EXPECT_EQ(c.height(), 10);
    }
    const QRgb blue = qRgb(0, 0, 255);
    int count = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            count += img.pixel(x, y) == blue;
    // The first rectangle covers columns 2 to 4 and rows 3 to 6, 3 * 4 = 12 pixels; the clipped
    // one leaves only pixel (0, 0). The empty and inverted ones add none.
    EXPECT_EQ(count, 12 + 1);
    EXPECT_EQ(img.pixel(2, 3), blue);
    EXPECT_EQ(img.pixel(4, 6), blue);
    EXPECT_EQ(img.pixel(5, 3), kWhitePx);
    EXPECT_EQ(img.pixel(2, 7), kWhitePx);
    EXPECT_EQ(img.pixel(0, 0), blue);
}

TEST(ImageCanvas, MeasuresCp1251TextWithTheFontsAdvances) {
    const QFont font = listFont();
    const QFontMetrics m(font);
    QImage img = blank(10, 10);
    ImageCanvas c(img, font);
    EXPECT_EQ(c.textWidth(""), 0);
    for (int round = 0; round < 2; ++round) { // the second round comes from the cache
        EXPECT_EQ(c.textWidth("W"), m.horizontalAdvance("W"));
        EXPECT_EQ(c.textWidth("i"), m.horizontalAdvance("i"));
        // Byte C6 is the Cyrillic letter U+0416 in code page 1251; read as Latin-1 it would be
        // another letter.
        EXPECT_EQ(c.textWidth("\xC6"), m.horizontalAdvance(QString(QChar(0x0416))));
    }
    EXPECT_EQ(c.textWidth("Wi\xC6"), m.horizontalAdvance(QString("Wi") + QChar(0x0416)));

    // Widths belong to the font of their canvas: a cache shared without regard to the font would
    // return the smaller width here.
    QFont big = font;
    big.setPixelSize(22);
    ImageCanvas large(img, big);
    EXPECT_GT(large.textWidth("W"), c.textWidth("W"));
}

TEST(ImageCanvas, Cp1251TextDrawsItsCyrillicGlyphs) {
    const QFont font = listFont();
    QImage ours = blank(60, 16), direct = blank(60, 16);
    {
        ImageCanvas c(ours, font);
        c.textOut(0, 0, "\xC1\xC6\xDF");
    }
    {
        QPainter p(&direct);
        p.setFont(font);
        p.setPen(Qt::black);
        // QPainter places text by its baseline while textOut takes the top edge, so the ascent is
        // added to bring both to the same row.
        p.drawText(0, QFontMetrics(font).ascent(), QString::fromUtf8("\u0411\u0416\u042F"));
    }
    EXPECT_EQ(ours, direct);
    // Guards against both pictures being blank, which would compare equal too.
    EXPECT_GT(coloursIn(ours).size(), 1u);
}

TEST(ImageCanvas, EndLetsTheImageBeCopiedWhileTheCanvasGoesOn) {
    QImage img = blank(20, 20);
    ImageCanvas c(img, listFont());
    c.setFillColour(0x0000FF);
    c.fillRect(0, 0, 5, 5);
    c.end();
    // QImage copies share their pixels until one is changed. The later fill has to detach img, so
    // the copy keeps the old picture while the same canvas goes on drawing.
    const QImage shown = img; // what a widget would take
    c.fillRect(10, 10, 15, 15);
    c.end();
    EXPECT_EQ(shown.pixel(2, 2), kRedPx);
    EXPECT_EQ(shown.pixel(12, 12), kWhitePx);
    EXPECT_EQ(img.pixel(12, 12), kRedPx);
}

TEST(ImageCanvas, NullImageTakesCallsAndDrawsNothing) {
    QImage none;
    ImageCanvas c(none, listFont());
    c.setFillColour(0x0000FF);
    c.fillRect(0, 0, 5, 5);
    c.textOut(0, 0, "abc");
    // Measuring depends on the font alone, so it works without an image to draw on.
    EXPECT_GT(c.textWidth("abc"), 0);
    EXPECT_EQ(c.width(), 0);
    EXPECT_TRUE(none.isNull());
}
