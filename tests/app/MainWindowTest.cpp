/*
 * Checks how the window looks, partly by asking Qt for geometry and properties and partly by
 * reading pixels from a grab of the window or from the list's image. The fixed numbers are the
 * layout itself, so moving a control or changing its size means changing them here. The later
 * tests alter the list and the link through the fixture and then read the caption or the drawn
 * text, which have to follow the connection as well as the list.
 */
#include "WindowFixture.h"
#include "app/HeaderBar.h"
#include "app/ListSurface.h"
#include "app/PictureBox.h"
#include "app/StatusBar.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

using namespace vandrel;
using namespace vandrel::test;

namespace {

QColor rgb(unsigned r, unsigned g, unsigned b) {
    return QColor(int(r), int(g), int(b));
}

} // namespace

TEST_F(WindowFixture, ControlsStandAtTheirPlaces) {
    MainWindow& w = open();
    // Each place is relative to the parent beside it, so the toolbar pictures count from pMenu and
    // the arrows from the header. Downwards the parts meet exactly: the header ends at 63 + 17 =
    // 80, where the scroll bar starts; that ends at 80 + 179 = 259, where the status bar starts;
    // and 259 + 23 gives the window's 282.
    const struct {
        const char* name;
        QWidget* widget;
        QWidget* parent;
        QRect geometry;
    } controls[] = {
        {"pMenu", control<QWidget>(w, "pMenu"), &w, {0, 0, 506, 63}},
        {"iFight", control<PictureBox>(w, "iFight"), control<QWidget>(w, "pMenu"), {5, 12, 72, 39}},
        {"iRefresh",
         control<PictureBox>(w, "iRefresh"),
         control<QWidget>(w, "pMenu"),
         {90, 12, 72, 39}},
        {"iCopy", control<PictureBox>(w, "iCopy"), control<QWidget>(w, "pMenu"), {175, 12, 72, 39}},
        {"imBevel",
         control<PictureBox>(w, "imBevel"),
         control<QWidget>(w, "pMenu"),
         {282, 10, 15, 45}},
        {"iSetup",
         control<PictureBox>(w, "iSetup"),
         control<QWidget>(w, "pMenu"),
         {320, 12, 72, 39}},
        {"iAbout",
         control<PictureBox>(w, "iAbout"),
         control<QWidget>(w, "pMenu"),
         {416, 12, 72, 39}},
        {"hcTopServs", control<HeaderBar>(w, "hcTopServs"), &w, {0, 63, 506, 17}},
        {"imServs", control<ListSurface>(w, "imServs"), &w, {-1, 81, 490, 178}},
        {"sbScroll", control<QScrollBar>(w, "sbScroll"), &w, {490, 80, 16, 179}},
        {"sbStatus", control<StatusBar>(w, "sbStatus"), &w, {0, 259, 506, 23}},
        {"cbShowMessage", control<QCheckBox>(w, "cbShowMessage"), &w, {404, 265, 97, 17}},
        {"ArrowUp",
         control<PictureBox>(w, "ArrowUp"),
         control<HeaderBar>(w, "hcTopServs"),
         {-9, 7, 8, 4}},
        {"ArrowDown",
         control<PictureBox>(w, "ArrowDown"),
         control<HeaderBar>(w, "hcTopServs"),
         {54, 7, 8, 4}},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        // Stops the test on a control that isn't found, since the next lines use the pointer.
        ASSERT_NE(c.widget, nullptr);
        EXPECT_EQ(c.widget->parentWidget(), c.parent);
        EXPECT_EQ(c.widget->geometry(), c.geometry);
        // Asks whether the control would show along with the window, so the answer doesn't hang on
        // the window itself being on screen.
        EXPECT_TRUE(c.widget->isVisibleTo(&w));
    }

    EXPECT_EQ(w.pos(), QPoint(131, 212));
    EXPECT_EQ(w.size(), QSize(506, 282));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()); // fixed
    EXPECT_EQ(shownCaption(w), "NFK Vandrel");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_FALSE(control<QScrollBar>(w, "sbScroll")->isEnabled());
    EXPECT_EQ(control<QScrollBar>(w, "sbScroll")->maximum(), 3);
    EXPECT_EQ(control<QScrollBar>(w, "sbScroll")->pageStep(), 0);
    EXPECT_EQ(control<QScrollBar>(w, "sbScroll")->focusPolicy(), Qt::NoFocus);
    // The second panel starts at 400, so the check box, at 404 and a child of the window, stands
    // over it.
    EXPECT_EQ(control<StatusBar>(w, "sbStatus")->panelRect(1).left(), 400);
    EXPECT_EQ(control<QCheckBox>(w, "cbShowMessage")->text(), "Show message");
    EXPECT_FALSE(control<QCheckBox>(w, "cbShowMessage")->isChecked());
    // Clicks on an arrow go through to the header beneath, so a column can be sorted there too.
    EXPECT_TRUE(control<PictureBox>(w, "ArrowUp")->testAttribute(Qt::WA_TransparentForMouseEvents));

    ASSERT_NE(control<QLineEdit>(w, "IpMemo"), nullptr);
    EXPECT_EQ(control<QLineEdit>(w, "IpMemo")->parentWidget(), control<StatusBar>(w, "sbStatus"));
    EXPECT_EQ(control<QLineEdit>(w, "IpMemo")->pos(), QPoint(60, 6));
    EXPECT_EQ(control<QLineEdit>(w, "IpMemo")->height(), 15);
    EXPECT_TRUE(control<QLineEdit>(w, "IpMemo")->isReadOnly());
    EXPECT_FALSE(control<QLineEdit>(w, "IpMemo")->hasFrame());
    // The box has to hold an address of full length in the font in use, yet must not reach past
    // the first panel.
    EXPECT_GE(control<QLineEdit>(w, "IpMemo")->width(),
              control<QLineEdit>(w, "IpMemo")->fontMetrics().horizontalAdvance("255.255.255.255"));
    EXPECT_LE(control<QLineEdit>(w, "IpMemo")->geometry().right(),
              control<StatusBar>(w, "sbStatus")->panelRect(0).right());
}

TEST_F(WindowFixture, ToolbarBevelAndButtonsArePainted) {
    MainWindow& w = open();
    const QImage shot = w.grab().toImage();
    const QColor toolbar = rgb(0x51, 0x5F, 0x71);
    EXPECT_EQ(shot.pixelColor(2, 2), toolbar);
    EXPECT_EQ(shot.pixelColor(250, 60), toolbar);
    // The separator: black dots at x = 1, every third row, on the toolbar colour.
    for (int y = 0; y < 45; ++y) {
        // Dots fall on y = 0, 3, 6 and so on to 42, fifteen in all. The columns at 0 and 5 are
        // read as well, to show that the dots are one pixel wide and don't spread.
        const QColor expected = y % 3 == 0 ? QColor(Qt::black) : toolbar;
        EXPECT_EQ(shot.pixelColor(282 + 1, 10 + y), expected) << y;
        EXPECT_EQ(shot.pixelColor(282 + 0, 10 + y), toolbar) << y;
        EXPECT_EQ(shot.pixelColor(282 + 5, 10 + y), toolbar) << y;
    }
    // Every button shows its normal (dark red) oval, with the toolbar around it.
    for (PictureBox* b : {control<PictureBox>(w, "iFight"), control<PictureBox>(w, "iRefresh"),
                          control<PictureBox>(w, "iCopy"), control<PictureBox>(w, "iSetup"),
                          control<PictureBox>(w, "iAbout")}) {
        // The point is at half the width of the 72 by 39 picture, below its middle. The colour is
        // held to a range, not one value: red has to be over twice the green, yet under 200, which
        // a much brighter oval would miss.
        const QColor c = shot.pixelColor(b->x() + 36, b->y() + 30);
        EXPECT_GT(c.red(), 2 * c.green()) << b->x();
        EXPECT_LT(c.red(), 200) << b->x();
        EXPECT_EQ(shot.pixelColor(b->x(), b->y()), toolbar) << b->x();
    }
    // The hostname column's ascending arrow at 54 on the header, grey.
    const QPoint arrow = control<HeaderBar>(w, "hcTopServs")->mapTo(&w, QPoint(54 + 3, 7 + 3));
    EXPECT_EQ(shot.pixelColor(arrow), rgb(0x84, 0x84, 0x84));
}

TEST_F(WindowFixture, CaptionCountsShownServersAndPlayersWhileConnected) {
    MainWindow& w = open();
    showListing({serv("10.0.0.1", "dm2", "DM", "1/8"), serv("10.0.0.2", "dm3", "DM", "3/8"),
                 serv("10.0.0.3", "dm4", "DM", "0/8")});
    // The players are summed from the first number of each server's load: 1 + 3 + 0 = 4.
    EXPECT_EQ(shownCaption(w), "NFK Vandrel - 3 servers / 4 players.");
    // An empty list with the link still up gives zeros, not the bare caption; drawServs() brings
    // the caption up to date.
    state().list.clear();
    inside().table().drawServs();
    EXPECT_EQ(shownCaption(w), "NFK Vandrel - 0 servers / 0 players.");
    arrange(inside().link()).closed();
    showListing({serv("10.0.0.1", "dm2")});
    // The list has been filled again before this, so the bare caption below comes from the closed
    // link, not from a cleared list.
    arrange(inside().link()).closed();
    inside().table().drawServs();
    EXPECT_EQ(shownCaption(w), "NFK Vandrel");
}

TEST_F(WindowFixture, ARefusedMasterShowsTheErrorInTheListArea) {
    MainWindow& w = open();
    // Waits for up to 20 seconds and runs events meanwhile, as the refusal arrives through the
    // event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside().link().reconnecting(); }, 20000));
    QApplication::processEvents();
    const QImage& img = control<ListSurface>(w, "imServs")->image();
    // Counts dark pixels in the rows 5 to 17, from the first column up to but not including the
    // last. Counting avoids comparing letter shapes, which depend on the font, so the limits below
    // are just lower bounds that show text is there.
    const auto dark = [&](int from, int to) {
        int n = 0;
        for (int y = 5; y < 18; ++y)
            for (int x = from; x < to; ++x)
                n += img.pixelColor(x, y).lightness() < 60;
        return n;
    };
    EXPECT_GT(dark(5, 80), 20);   // "Error 10061" in black at 5,5
    EXPECT_GT(dark(90, 250), 40); // and beside it, why
    // Right of 350 the area must be free of dark pixels, so the whole message has to end before
    // that.
    EXPECT_EQ(dark(350, img.width()), 0);
    EXPECT_EQ(shownCaption(w), "NFK Vandrel");
    EXPECT_TRUE(inside().reconnectTimer().isActive()); // though "Save logs" is unticked
}
