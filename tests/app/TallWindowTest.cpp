// A taller window: its list shows as many rows as fit, and its place is kept across runs.
#include "WindowFixture.h"
#include "app/HeaderBar.h"
#include "app/ListSurface.h"
#include "app/StatusBar.h"
#include "app/WindowPlacement.h"
#include <QCheckBox>
#include <QScrollBar>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// The display lines whose IP cell shows anything but white.
int linesDrawn(const QImage& list) {
    int lines = 0;
    for (int top = 0; top < list.height(); top += 20) {
        bool drawn = false;
        for (int y = top; y < std::min(top + 19, list.height()) && !drawn; ++y)
            for (int x = 346; x < 400 && !drawn; ++x)
                drawn = list.pixelColor(x, y) != QColor(Qt::white);
        lines += drawn;
    }
    return lines;
}

class TallWindow : public WindowFixture {
  protected:
    // The window closed, as the user closes it, and the program started again.
    MainWindow& restart() {
        close();
        window = nullptr;
        program.reset();
        return open();
    }
};

} // namespace

TEST_F(TallWindow, ShowsAsManyRowsAsFitAndTheScrollBarFollows) {
    MainWindow& w = open();
    std::vector<Server> servs;
    for (int i = 0; i < 30; ++i)
        servs.push_back(serv("10.0.0." + std::to_string(i), "dm2"));
    showListing(servs);
    QScrollBar* bar = control<QScrollBar>(w, "sbScroll");
    ListSurface* list = control<ListSurface>(w, "imServs");
    const auto shown = [&] { return linesDrawn(list->image()); };
    // The window as the platform reports it resized.
    const auto resize = [&](int height) {
        w.resize(506, height);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->height() == height - 104; }));
    };
    // As laid out: 8 whole rows and part of a ninth, the bar without a page, up to the last row.
    EXPECT_EQ(shown(), 9);
    EXPECT_EQ(bar->pageStep(), 0);
    EXPECT_EQ(bar->maximum(), 29);

    resize(282 + 200);
    EXPECT_EQ(shown(), 19); // 18 whole rows and part of a 19th
    const struct {
        const char* name;
        QRect geometry;
    } controls[] = {
        {"pMenu", {0, 0, 506, 63}},      {"hcTopServs", {0, 63, 506, 17}},
        {"imServs", {-1, 81, 490, 378}}, {"sbScroll", {490, 80, 16, 379}},
        {"sbStatus", {0, 459, 506, 23}}, {"cbShowMessage", {404, 465, 97, 17}},
    };
    for (const auto& c : controls)
        EXPECT_EQ(control<QWidget>(w, c.name)->geometry(), c.geometry) << c.name;
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->pageStep(), 18);
    EXPECT_EQ(bar->maximum(), 12); // its end shows the last row at the foot
    bar->setValue(bar->maximum());
    EXPECT_EQ(inside().table().scrollTop(), 12);
    EXPECT_EQ(shown(), 18);

    // Page Down goes on by the rows in view, and the view follows the selection.
    QTest::keyClick(&w, Qt::Key_Home);
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(state().list.selIndex(), 18);
    EXPECT_EQ(inside().table().scrollTop(), 1);

    // As many rows as fit whole: nothing to scroll.
    keepFirst(state().list, 18);
    inside().table().drawServs();
    EXPECT_EQ(shown(), 18);
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(inside().table().scrollTop(), 0);
    setRecords(state().list, servs);
    inside().table().drawServs();

    resize(282);
    EXPECT_EQ(shown(), 9);
    EXPECT_EQ(bar->pageStep(), 0);
    EXPECT_EQ(bar->maximum(), 29);
}

TEST_F(TallWindow, ItsPlaceIsKeptOnceItWasMovedOrResized) {
    open();
    MainWindow* w = &restart();
    EXPECT_EQ(readSettings().find("Window"), std::string::npos); // never placed: nothing new
    EXPECT_EQ(w->pos(), QPoint(131, 212));

    w->move(200, 150);
    w->resize(506, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->height() == 400; }));
    w = &restart();
    const std::string stored = readSettings();
    for (const char* value :
         {"\"Window Left\"=dword:000000c8\r\n", "\"Window Top\"=dword:00000096\r\n",
          "\"Window Height\"=dword:00000190\r\n", "\"Window Maximized\"=dword:00000000\r\n"})
        EXPECT_NE(stored.find(value), std::string::npos) << value << stored;
    EXPECT_EQ(w->pos(), QPoint(200, 150));
    EXPECT_EQ(w->size(), QSize(506, 400));
    EXPECT_EQ(control<ListSurface>(*w, "imServs")->height(), 178 + 118);

    // Maximised, it comes back maximised, and goes back to its place from there.
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isMaximized(); }));
    w = &restart();
    EXPECT_NE(readSettings().find("\"Window Maximized\"=dword:00000001\r\n"), std::string::npos);
    EXPECT_NE(readSettings().find("\"Window Left\"=dword:000000c8\r\n"), std::string::npos);
    EXPECT_TRUE(w->isMaximized());
    w->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isMaximized(); }));
    EXPECT_EQ(w->pos(), QPoint(200, 150));
    EXPECT_EQ(w->size(), QSize(506, 400));
}

// Screens as after a second one, right of the first, has gone; and damaged values.
TEST(WindowPlacement, AWindowOffEveryScreenComesBackOntoTheNearest) {
    const std::vector<QRect> screens{{0, 0, 1024, 768}, {0, 768, 800, 600}};
    struct Case {
        const char* what;
        WindowPlace stored, placed;
    };
    const Case cases[] = {
        {"on a screen", {131, 212, 282, false}, {131, 212, 282, false}},
        {"half off to the right", {900, 100, 300, true}, {900, 100, 300, true}},
        {"on the lower screen", {10, 900, 282, false}, {10, 900, 282, false}},
        {"right of every screen", {1600, 100, 300, true}, {510, 100, 300, true}},
        {"left and above", {-5000, -5000, 282, false}, {0, 0, 282, false}},
        {"the title bar above the top", {100, -15, 282, false}, {100, 0, 282, false}},
        {"far below, taller than the screen", {100, 100000, 5000, false}, {100, 768, 568, false}},
        {"only a sliver of the title bar shows", {1000, 100, 282, false}, {510, 100, 282, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placedOnScreens(c.stored, 506, screens), c.placed) << c.what;
    EXPECT_EQ(placedOnScreens({99999, 5, 282, false}, 506, {}),
              (WindowPlace{99999, 5, 282, false}));
}
