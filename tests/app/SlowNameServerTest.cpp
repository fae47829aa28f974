#include "WindowFixture.h"
#include "app/HeaderBar.h"
#include "app/ListSurface.h"
#include "tests/support/SlowNames.h"
#include <QLineEdit>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// The window with the master given by name, and a name server that answers when told.
struct SlowNameServer : WindowFixture {
    void SetUp() override {
        WindowFixture::SetUp();
        options.masterHost = "master.lab";
        options.lookUp = names.lookUp();
    }
    // "Error ..." in black at 5,5 of the list area.
    bool noticeShown() {
        const QImage& img = control<ListSurface>(*window, "imServs")->image();
        int dark = 0;
        for (int y = 5; y < 18; ++y)
            for (int x = 5; x < 80; ++x)
                dark += img.pixelColor(x, y).lightness() < 60;
        return dark > 20;
    }
    // The window's own loop runs while the lookup waits: Timer1 ticks and a click is handled.
    void expectResponsive(MainWindow& w) {
        control<QLineEdit>(w, "IpMemo")->hide();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return control<QLineEdit>(w, "IpMemo")->isVisible(); }, 5000));
        const SortStates before = state().sortState;
        QTest::mouseClick(control<HeaderBar>(w, "hcTopServs")->viewport(), Qt::LeftButton, {},
                          QPoint(210, 8)); // map
        EXPECT_NE(state().sortState, before);
    }

    SlowNames names;
};

TEST_F(SlowNameServer, TheWindowComesUpAtOnceAndShowsTheFailedLookupWhenItEnds) {
    MainWindow& w = open(); // returns while the name server has the question
    ASSERT_TRUE(names.started(1));
    EXPECT_EQ(w.windowTitle(), "NFK Vandrel");
    expectResponsive(w);
    EXPECT_FALSE(noticeShown());

    names.answer("master.lab", std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside().link().reconnecting(); }, 10000));
    EXPECT_TRUE(noticeShown()); // "Error 11001"
    EXPECT_EQ(w.windowTitle(), "NFK Vandrel");
    EXPECT_TRUE(inside().reconnectTimer().isActive()); // though "Save logs" is unticked
}

TEST_F(SlowNameServer, AReconnectsLookupKeepsTheWindowGoingAndALateAnswerFindsItGone) {
    MainWindow& w = open();
    names.answer("master.lab", std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside().link().reconnecting(); }, 10000));

    inside()
        .session()
        .connection()
        .reconnectTick(); // returns while the name server has the question
    ASSERT_TRUE(names.started(2));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Connecting... №1"));
    expectResponsive(w);
    EXPECT_FALSE(noticeShown()); // start-up cleared the list area
    names.answer("master.lab", htonl(INADDR_LOOPBACK));
    // The attempt goes to the (closed) master port and is refused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside().link().reconnecting(); }, 10000));
    EXPECT_EQ(inside().session().net().errorText(), "Couldn't connect to ROREdedir");
    EXPECT_TRUE(noticeShown()); // "Error 10061"

    // Closed while the next lookup waits: its answer comes after the window is gone.
    inside().session().connection().reconnectTick();
    ASSERT_TRUE(names.started(3));
    close();
    program.reset();
    names.answer("master.lab", htonl(INADDR_LOOPBACK));
    ASSERT_TRUE(names.finished(3));
    QTest::qWait(100);
}

} // namespace
