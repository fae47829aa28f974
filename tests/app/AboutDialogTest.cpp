/*
 * Checks the about box as it appears on screen: its frame, banner, labels and links, and what
 * clicks and keys do to it. The fixture shows the dialog and waits until it is exposed, since the
 * tests grab its pixels and click through its native window. Links go to a fake opener that
 * records them, so a test can compare what was opened and in which order.
 */
#include "app/AboutDialog.h"
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace vandrel;

namespace {

struct FakeLinks : LinkOpenerPort {
    void openLink(const std::string& link) override { opened.push_back(link); }
    std::vector<std::string> opened;
};

class AboutDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    }
    // Declared before the dialog, which is given a reference to it: members are built in this
    // order and destroyed in reverse, so links outlives about.
    FakeLinks links;
    AboutDialog about{nullptr, links};
};

TEST_F(AboutDialogTest, BorderlessBoxWithTheBannerTheCreditsAndTheLinks) {
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.size(), QSize(322, 325));
    EXPECT_EQ(about.geometry().center(), about.screen()->geometry().center());
    const QImage shot = about.grab().toImage();
    EXPECT_EQ(shot.pixelColor(160, 300), QColor(82, 95, 112)); // the ground
    // The box is 322 by 325, so its last column is x = 321 and its last row y = 324. The points
    // touch all four sides.
    for (QPoint edge : {QPoint(0, 0), QPoint(321, 200), QPoint(100, 324), QPoint(0, 150)})
        EXPECT_EQ(shot.pixelColor(edge), QColor(Qt::black)) << edge.x() << "," << edge.y();
    // The banner covers x from 0 to 320 and leaves the last column to the frame.
    EXPECT_EQ(about.banner->geometry(), QRect(0, 0, 321, 121));
    EXPECT_NE(shot.pixelColor(60, 60), QColor(82, 95, 112)); // the banner is drawn

    // A null text means the wording is not compared; the loop then only demands that the label is
    // not empty.
    const struct {
        QRect at;
        const char* text;
        int pixels;
        bool bold;
        QColor colour;
    } labels[] = {
        {{0, 126, 319, 23}, "NFK Vandrel v1.2", 19, false, QColor(0xF8, 0xF8, 0xF4)},
        {{0, 155, 319, 19}, "Programming: ", 11, true, QColor(0xDD, 0xC3, 0xB0)},
        {{0, 170, 319, 16}, nullptr, 11, true, QColor(0xF8, 0xF8, 0xF4)},
        {{0, 194, 319, 21}, "Design:", 11, true, QColor(0xDD, 0xC3, 0xB0)},
        {{0, 208, 319, 16}, nullptr, 11, true, Qt::white},
        {{0, 232, 319, 20}, "Thanx to:", 11, true, QColor(0xDD, 0xC3, 0xB0)},
        {{0, 247, 319, 17}, nullptr, 11, true, Qt::white},
        {{0, 260, 319, 17}, nullptr, 11, true, Qt::white},
        {{0, 274, 319, 17}, nullptr, 11, true, Qt::white},
    };
    for (size_t i = 0; i < std::size(labels); ++i) {
        // Traces count from 1, so index 0 is reported as Label1.
        SCOPED_TRACE("Label" + std::to_string(i + 1));
        const QLabel* l = about.labels[i];
        EXPECT_EQ(l->geometry(), labels[i].at);
        if (labels[i].text) {
            EXPECT_EQ(l->text(), labels[i].text);
        }
        EXPECT_FALSE(l->text().isEmpty());
        EXPECT_EQ(l->font().family(), "Tahoma");
        EXPECT_EQ(l->font().pixelSize(), labels[i].pixels);
        EXPECT_EQ(l->font().bold(), labels[i].bold);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), labels[i].colour);
        EXPECT_EQ(l->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    }
    const QLabel* web = about.labels[9];
    const QLabel* mail = about.labels[10];
    EXPECT_EQ(web->text(), kWebAddress);
    EXPECT_EQ(mail->text(), QString("mailto:") + kMailAddress);
    EXPECT_EQ(web->pos(), QPoint(8, 307));
    EXPECT_EQ(mail->pos(), QPoint(192, 307));
    for (const QLabel* link : {web, mail}) {
        EXPECT_EQ(link->size(), link->sizeHint()); // sized to its text
        // right() is the last pixel covered, so 320 still leaves column 321 to the frame.
        EXPECT_LE(link->geometry().right(), 320);  // and wholly inside the frame
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_LE(web->geometry().right(), mail->x());
}

TEST_F(AboutDialogTest, ALinkOpensAndKeepsTheBoxAnyOtherClickClosesIt) {
    // Clicks as the window system delivers them: to whatever lies under the point.
    const auto click = [&](QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(about.windowHandle(), button, {}, at);
    };
    click(about.labels[9]->geometry().center());
    click(about.labels[10]->geometry().center());
    // The right button on a link neither opens it nor closes the box, so the list below still
    // holds two entries.
    click(about.labels[10]->geometry().center(), Qt::RightButton);
    EXPECT_EQ(links.opened,
              (std::vector<std::string>{kWebAddress, std::string("mailto:") + kMailAddress}));
    EXPECT_TRUE(about.isVisible());
    click({5, 300}, Qt::RightButton);
    EXPECT_TRUE(about.isVisible()); // a click is the left button's
    // Escape would close an ordinary QDialog, so staying visible has to be checked.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space})
        QTest::keyClick(&about, key);
    EXPECT_TRUE(about.isVisible()); // no keyboard control of its own

    // The frame's edge over the ground, the ground, the banner and the labels each close it.
    for (QPoint at : {QPoint(0, 300), QPoint(321, 10), QPoint(100, 322), QPoint(60, 60),
                      QPoint(160, 135), QPoint(5, 280)}) {
        SCOPED_TRACE(std::to_string(at.x()) + "," + std::to_string(at.y()));
        // The previous pass closed the box, so it is shown and exposed again before the next
        // click.
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        click(at);
        EXPECT_FALSE(about.isVisible());
        EXPECT_EQ(about.result(), 1);
    }
    // Still the two links from the start: none of the closing clicks opened one.
    EXPECT_EQ(links.opened.size(), 2u);
}

} // namespace
