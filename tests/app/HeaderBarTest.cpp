/*
 * Drives the list header with simulated mouse input and checks its titles, widths and signals. The
 * fixture lays the header out in a shown parent and spies on its click and resize signals, so a
 * test can tell a click from a drag, and a user's drag from widths set by code.
 */
#include "app/HeaderBar.h"
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vandrel;

namespace {

struct HeaderFixture : testing::Test {
    QWidget parent;
    // The parent widget owns the header. It stands before the spies because they connect to it as
    // they are constructed.
    HeaderBar* header = new HeaderBar(&parent);
    QSignalSpy clicks{header, &HeaderBar::sectionClick};
    QSignalSpy resizes{header, &HeaderBar::sectionResize};

    HeaderFixture() {
        parent.resize(506, 40);
        header->setGeometry(0, 0, 506, 17);
        parent.show();
    }
    // Drags the right border of `section` by dx pixels (not past the header's left edge,
    // where the header stops following the pointer).
    void dragBorder(int section, int dx) {
        QWidget* vp = header->viewport();
        // The section's last pixel, where a press grabs the border: 0 + 166 - 1 = 165 for the
        // first section at its starting width.
        const int border =
            header->sectionViewportPosition(section) + header->sectionSize(section) - 1;
        const int to = std::max(1, border + dx);
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(border, 8));
        QTest::mouseMove(vp, QPoint((border + to) / 2, 8));
        QTest::mouseMove(vp, QPoint(to, 8));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(to, 8));
    }
};

} // namespace

TEST_F(HeaderFixture, SixTitledSectionsAtTheLayoutWidths) {
    const char* titles[] = {"hostname", "map", "type", "load", "IP", "ping"};
    ASSERT_EQ(header->count(), kSections);
    for (int k = 0; k < kSections; ++k)
        EXPECT_EQ(header->model()->headerData(k, Qt::Horizontal).toString(), titles[k]);
    EXPECT_EQ(header->widths(), (std::array<int, 6>{166, 88, 42, 45, 106, 43}));
}

TEST_F(HeaderFixture, ClickReportsTheSection) {
    // x = 274 lies in section 2, which covers 254 to 295.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(166 + 88 + 20, 8));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 2);
    EXPECT_EQ(resizes.count(), 0);
}

TEST_F(HeaderFixture, DragResizesAndStopsAtEachSectionsMinimum) {
    dragBorder(1, 15);
    EXPECT_EQ(header->sectionSize(1), 88 + 15);
    // One drag may report several widths on its way, so the count is only a lower bound.
    ASSERT_GE(resizes.count(), 1);
    EXPECT_EQ(resizes.last()[0].toInt(), 1);
    EXPECT_EQ(clicks.count(), 0);

    const int minimums[] = {64, 37, 37, 38, 28, 38};
    for (int k = 0; k < kSections; ++k) {
        dragBorder(k, -200);
        EXPECT_EQ(header->sectionSize(k), minimums[k]) << k;
    }
}

TEST_F(HeaderFixture, AppliedWidthsAreSilentAndKeepTheMinimums) {
    // 0 and -5 are both raised to 37, the minimum of their sections; the other widths pass
    // unchanged.
    const auto applied = header->setWidths({300, 0, -5, 45, 106, 43});
    EXPECT_EQ(applied, (std::array<int, 6>{300, 37, 37, 45, 106, 43}));
    EXPECT_EQ(header->widths(), applied);
    EXPECT_EQ(resizes.count(), 0);
}
