#include "app/ToolbarPictures.h"
#include <QColor>
#include <gtest/gtest.h>

using namespace vandrel;

namespace {

bool reddish(QColor c) {
    return c.red() > 2 * c.green() && c.red() > 2 * c.blue() && c.red() < 200;
}
bool orange(QColor c) {
    return c.red() > 200 && c.green() > 80 && c.green() < 200 && c.blue() < c.green() / 2;
}

} // namespace

TEST(ToolbarPictures, TenOvalsNormalDarkRedHighlightedOrangeOnTransparentGround) {
    const auto& pics = ilImages();
    ASSERT_EQ(pics.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const QImage& img = pics[size_t(i)];
        EXPECT_EQ(img.size(), QSize(72, 72));
        // Inside the oval, above the label.
        const QColor inside = img.pixelColor(36, 6);
        EXPECT_EQ(inside.alpha(), 255);
        if (i % 2 == 0)
            EXPECT_TRUE(orange(img.pixelColor(36, 30)))
                << img.pixelColor(36, 30).name().toStdString();
        else
            EXPECT_TRUE(reddish(img.pixelColor(36, 30)))
                << img.pixelColor(36, 30).name().toStdString();
        // Corners of the oval's box and everything below row 39 stay transparent.
        for (QPoint p : {QPoint(0, 0), QPoint(71, 0), QPoint(0, 38), QPoint(71, 38)})
            EXPECT_EQ(img.pixelColor(p).alpha(), 0) << p.x() << "," << p.y();
        for (int y = ToolbarButton::kHeight; y < 72; ++y)
            for (int x = 0; x < 72; ++x)
                ASSERT_EQ(img.pixelColor(x, y).alpha(), 0) << x << "," << y;
    }
}

TEST(ToolbarPictures, LabelsDifferAndAreLight) {
    const auto& pics = ilImages();
    // Each pair (highlighted, normal) carries one label; the five labels differ.
    for (int a = 1; a < 10; a += 2)
        for (int b = a + 2; b < 10; b += 2)
            EXPECT_NE(pics[size_t(a)], pics[size_t(b)]) << a << b;
    // The label is drawn in a light colour across the middle row.
    int light = 0;
    const QImage& fight = pics[kFightNormal];
    for (int x = 0; x < 72; ++x)
        if (fight.pixelColor(x, 19).lightness() > 200) ++light;
    EXPECT_GT(light, 5);
}

TEST(ToolbarPictures, ArrowsAreGreyTrianglesSevenWideFourHigh) {
    const auto& arrows = ilArrows();
    ASSERT_EQ(arrows.size(), 2u);
    // Rows from the top: index 0 points down (base first), index 1 up (tip first).
    const char* down[] = {"#######.", ".#####..", "..###...", "...#...."};
    const char* up[] = {"...#....", "..###...", ".#####..", "#######."};
    for (int i = 0; i < 2; ++i) {
        const QImage& img = arrows[size_t(i)];
        EXPECT_EQ(img.size(), QSize(8, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool set = y < 4 && (i == 0 ? down : up)[y][x] == '#';
                const QColor c = img.pixelColor(x, y);
                if (set)
                    EXPECT_EQ(c, QColor(0x84, 0x84, 0x84)) << i << ":" << x << "," << y;
                else
                    EXPECT_EQ(c.alpha(), 0) << i << ":" << x << "," << y;
            }
    }
}
