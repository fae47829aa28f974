// Modal dialogs and the list behind them: the list goes on under a dialog, and a dialog asked
// for while waiting events run in a handler opens only after that handler.
#include "WindowFixture.h"
#include "app/ModalOpener.h"
#include "app/PictureBox.h"
#include "app/SetupDialog.h"
#include "net/Connection.h"
#include "tests/support/LabProcess.h"
#include <QCheckBox>
#include <QMouseEvent>
#include <QTimer>

using namespace vandrel;
using namespace vandrel::test;

namespace {

TEST(ModalOpenerTest, ADialogAskedForDuringAPumpOpensOnceAfterIt) {
    std::vector<std::function<void()>> later;
    ModalOpener opener([&](std::function<void()> call) { later.push_back(std::move(call)); });
    int shown = 0;
    const auto show = [&] { ++shown; };
    int d = 0;

    opener.open(&d, show);
    EXPECT_EQ(shown, 1); // outside a pump: at once

    opener.pump([&] {
        opener.open(&d, show);
        opener.open(&d, show); // a second click while the first waits
    });
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(later.size(), 1u);

    // Its turn comes inside another pump: it waits again.
    opener.pump([&] { std::exchange(later, {}).front()(); });
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(later.size(), 1u);
    std::exchange(later, {}).front()();
    EXPECT_EQ(shown, 2);
}

class ModalWindowTest : public WindowFixture {
  protected:
    // The lab's master with two DM servers and one DOM server that answer their pings.
    void startLab() {
        const auto servers = dir / "servers.txt";
        std::ofstream(servers) << "127.0.3.1\tOne\tdm2\t0\t1\t8\t5\n"
                                  "127.0.3.2\tTwo\tdm3\t0\t2\t8\t5\n"
                                  "127.0.3.3\tDom\tdom1\t7\t3\t8\t5\n";
        master = std::make_unique<LabProcess>(
            labLoop, VANDREL_MASTER_BIN,
            std::vector<std::string>{"--servers", servers.string(), "--listen", "127.0.0.1:0",
                                     "--probe-port", "0"});
        options.masterPort = master->port("listening 127.0.0.1:");
        options.probePort = master->port("probe-port ");
        ASSERT_NE(options.masterPort, 0) << master->errors();
    }
    bool listed(size_t servers) {
        const auto& s = state().list.servs();
        return inside().link().listGateOpen() && s.size() == servers &&
               std::all_of(s.begin(), s.end(), [](const Server& r) { return r.ping != -1; });
    }

    PollLoop labLoop;
    std::unique_ptr<LabProcess> master;
};

TEST_F(ModalWindowTest, AListingWithItsPingsGoesOnWhileSetupIsOpen) {
    startLab();
    MainWindow& w = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(3); }, 20000));

    // Inside the dialog's own loop: a new listing is asked for, and the DOM box ticked.
    std::string seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        labLoop.runOnce(0);
        if (seen.empty() && listed(3)) {
            seen = shownCaption(w).toStdString();
            control<SetupDialog>(w, "fmSetup")->domBox->click();
            seen += " | " + shownCaption(w).toStdString();
            control<SetupDialog>(w, "fmSetup")->reject();
        }
    });
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(control<SetupDialog>(w, "fmSetup")->isVisible());
        arrange(inside().link()).openRequestGate(); // past the one-second gate
        inside().session().connection().checkServers();
        ASSERT_TRUE(state().list.servs().empty());
        poll.start(10);
    });
    QTimer::singleShot(20000, control<SetupDialog>(w, "fmSetup"),
                       &QDialog::reject); // a stuck list ends the test
    QTest::mouseClick(control<PictureBox>(w, "iSetup"), Qt::LeftButton);
    EXPECT_EQ(seen, "NFK Vandrel - 3 servers / 6 players. | NFK Vandrel - 2 servers / 3 players.");
}

TEST_F(ModalWindowTest, SetupClickedWhileWaitingEventsRunOpensAfterTheHandler) {
    MainWindow& w = open();
    const QPointF at(10, 10);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            control<PictureBox>(w, "iSetup"),
            new QMouseEvent(type, at, control<PictureBox>(w, "iSetup")->mapToGlobal(at),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    bool openedInside = false, opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!control<SetupDialog>(w, "fmSetup")->isVisible()) return;
        opened = true;
        control<SetupDialog>(w, "fmSetup")->reject();
    });
    watch.start(5);
    v().lifecycle().processPendingEvents(); // as after a master read: the click is handled in here
    openedInside = opened;
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 5000));
    EXPECT_FALSE(openedInside);
}

} // namespace
