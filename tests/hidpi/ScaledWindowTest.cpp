// The window at several device pixel ratios, grabbed from an X display by window-grab: texts
// grow with the ratio in both directions, and the list and the pictures are drawn at the ratio
// rather than enlarged.
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

struct Scale {
    const char* name;
    const char* variable; // set for window-grab; empty for none
    const char* value;
    const char* screenDpi; // Xft.dpi on the display; empty for none
    double ratio;          // what the window must come out at
};

void PrintTo(const Scale& s, std::ostream* os) {
    *os << s.name;
}

// Xft.dpi is how an X desktop tells its programs their scale; the browser rounds 1.5 up and
// 1.25 down.
const Scale kScales[] = {
    {"Factor2", "QT_SCALE_FACTOR", "2", "", 2},
    {"Factor1_5", "QT_SCALE_FACTOR", "1.5", "", 1.5},
    {"ScreenFactor2", "QT_SCREEN_SCALE_FACTORS", "2", "", 2},
    {"Screen144DpiRoundsUp", "", "", "144", 2},
    {"Screen120DpiRoundsDown", "", "", "120", 1},
};

// Texts of the window in logical pixels of the window, with room around them.
struct Text {
    const char* name;
    QRect area;
};
const Text kTexts[] = {
    {"header title 'map'", {168, 64, 84, 15}},
    {"status label 'IP address:'", {2, 263, 300, 17}},
    {"check box caption 'Show message'", {422, 265, 79, 17}},
    {"list row 'BluevsRed'", {0, 101, 160, 19}},
};

// Sets or removes Xft.dpi in the display's resources, where Qt reads the screen's dpi.
void setScreenDpi(const char* dpi) {
    QStringList args{"-root"};
    if (*dpi)
        args << "-f"
             << "RESOURCE_MANAGER"
             << "8s"
             << "-set"
             << "RESOURCE_MANAGER" << QString("Xft.dpi:\t%1\n").arg(dpi);
    else
        args << "-remove"
             << "RESOURCE_MANAGER";
    ASSERT_EQ(QProcess::execute("xprop", args), 0);
}

QImage grab(const Scale& s) {
    QTemporaryDir dir;
    const QString out = dir.filePath("window.png");
    setScreenDpi(s.screenDpi);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (*s.variable) env.insert(s.variable, s.value);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(WINDOW_GRAB_BIN, {out});
    const bool done = p.waitForFinished(60000);
    setScreenDpi("");
    EXPECT_TRUE(done && p.exitCode() == 0) << s.name;
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

const QImage& unscaled() {
    static const QImage image = grab({"Unscaled", "QT_SCALE_FACTOR", "1", "", 1});
    return image;
}

QRect physical(QRect logical, double ratio) {
    return QRect(int(std::floor(logical.left() * ratio)), int(std::floor(logical.top() * ratio)),
                 int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)));
}

// The dark pixels (text on the window's light grounds) within an area: their box and number.
struct Ink {
    QRect box;
    int pixels = 0;
};
Ink ink(const QImage& img, QRect area) {
    Ink ink;
    area &= img.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 110) {
                ink.box |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
    return ink;
}

// Aligned 2 x 2 blocks whose pixels are not all alike: none in a picture enlarged twice.
int unevenBlocks(const QImage& img, QRect area) {
    int uneven = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb p = img.pixel(x, y);
            if (img.pixel(x + 1, y) != p || img.pixel(x, y + 1) != p ||
                img.pixel(x + 1, y + 1) != p)
                ++uneven;
        }
    return uneven;
}

class ScaledWindow : public testing::TestWithParam<Scale> {};

TEST_P(ScaledWindow, TextsGrowWithTheRatioAndPicturesAreDrawnAtIt) {
    const Scale& s = GetParam();
    const QImage& one = unscaled();
    const QImage img = grab(s);
    ASSERT_FALSE(one.isNull());
    ASSERT_FALSE(img.isNull());
    // The window keeps its logical size.
    EXPECT_EQ(one.size(), QSize(506, 282));
    EXPECT_NEAR(img.width(), 506 * s.ratio, 1);
    EXPECT_NEAR(img.height(), 282 * s.ratio, 1);
    for (const Text& t : kTexts) {
        SCOPED_TRACE(t.name);
        const Ink a = ink(one, t.area), b = ink(img, physical(t.area, s.ratio));
        ASSERT_FALSE(a.box.isEmpty());
        ASSERT_FALSE(b.box.isEmpty());
        if (s.ratio == 1) {
            // Qt's style grows its boxes by the dpi left over; the texts stay as they are.
            EXPECT_EQ(b.box.size(), a.box.size());
            EXPECT_EQ(b.pixels, a.pixels);
            continue;
        }
        // The faces differ a little between the sizes (outlines stand in for bitmaps).
        const double tolerance = 0.2;
        EXPECT_NEAR(double(b.box.width()) / a.box.width(), s.ratio, tolerance * s.ratio)
            << a.box.width() << " " << b.box.width();
        EXPECT_NEAR(double(b.box.height()) / a.box.height(), s.ratio, tolerance * s.ratio)
            << a.box.height() << " " << b.box.height();
        // As heavy as at 1: a bold face drawn in thin strokes has less ink.
        const double area = s.ratio * s.ratio;
        EXPECT_NEAR(double(b.pixels) / a.pixels, area, 1.5 * tolerance * area)
            << a.pixels << " " << b.pixels;
    }
    if (s.ratio == 2) {
        const struct {
            const char* name;
            QRect area;
        } drawn[] = {{"list row", kTexts[3].area}, {"FIGHT button", {5, 12, 72, 39}}};
        for (const auto& d : drawn)
            EXPECT_GT(unevenBlocks(img, physical(d.area, 2)), 50) << d.name << " is enlarged";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledWindow, testing::ValuesIn(kScales),
                         [](const testing::TestParamInfo<Scale>& i) { return i.param.name; });

} // namespace

int main(int argc, char** argv) {
    // A client on the display for the whole run: when its last client goes, the X server
    // starts afresh and forgets the resources set for the next grab.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
