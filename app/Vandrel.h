#pragma once
#include "app/InertOutputs.h"
#include "app/Launch.h"
#include "app/RecordedPicture.h"
#include "app/ScrollBarView.h"
#include "app/ServerTable.h"
#include "app/StatusView.h"
#include "app/Toolbar.h"
#include "app/ToolbarView.h"
#include "app/VandrelOptions.h"
#include "core/State.h"
#include "net/Connection.h"
#include "net/DebugChannel.h"
#include "net/MasterProtocol.h"
#include "net/MessageDelivery.h"
#include "net/NetTcp.h"
#include "net/Ping.h"
#include "platform/posix/MonotonicClock.h"
#include "platform/qt/Clipboard.h"
#include "platform/qt/NotifierDelivery.h"
#include "platform/qt/ProcessLauncher.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/WinePaths.h"
#include "platform/qt/X11GameWindowFinder.h"
#include <QTimer>

namespace vandrel {

class MainWindow;

// The controller of the main window: owns the state and every object of the system, runs
// start-up and shut-down, and connects the window's handlers to the list and the network.
class Vandrel : public LifePort, public EventPump, public ListPort {
  public:
    static constexpr int kTimer1Ms = 100;
    static constexpr int kTimer2Ms = 90000;

    Vandrel(MainWindow& window, VandrelOptions options);
    ~Vandrel() override;

    // Start-up; runs again on every reconnect.
    void FormCreate() override;
    void setTimer2(bool enabled) override;
    // Shut-down; true when the window may close.
    bool FormCloseQuery();

    void processPendingEvents() override;

    // The list surface, redrawn and then shown at the next frame.
    void DrawServs() override;
    void ServsClear() override;
    void drawNotice(const std::string& text) override;
    void RefreshButtonRedraw() override;

    void hcTopServsSectionClick(int section);
    void hcTopServsSectionResize(int section);
    void imServsMouseDown(int y);
    void sbScrollChange();
    void iRefreshClick();
    void CheckBox1Click(bool checked);
    // Ctrl+C and Ctrl+numeric-keypad-3 copy, Ctrl+R and Ctrl+F3 refresh.
    void FormKeyDown(uint16_t virtualKey, bool ctrl);

    State& state() { return state_; }
    const VandrelOptions& options() const { return options_; }
    Connection& connection() { return connection_; }
    Launch& launch() { return launch_; }
    Toolbar& toolbar() { return toolbar_; }
    ServerTable& table() { return table_; }
    SocketLayer& net() { return net_; }
    const RecordedPicture& picture() const { return picture_; }
    Trace& trace() { return debug_; }
    QTimer& timer1() { return timer1_; }
    QTimer& timer2() { return timer2_; }

  private:
    void placeArrows();
    void surfaceChanged();

    MainWindow& w_;
    VandrelOptions options_;
    State state_;
    MonotonicClock clock_;
    NotifierDelivery notifiers_;
    MessageDelivery delivery_;
    NetTcp net_;
    StatusView status_;
    ScrollBarView scrollBar_;
    QtMessageBox box_;
    InertOutputs outputs_;
    RecordedPicture picture_;
    DebugChannel debug_;
    ServerTable table_;
    MasterProtocol protocol_;
    PingHandler ping_;
    Connection connection_;
    ProcessLauncher launcher_;
    Clipboard clipboard_;
    X11GameWindowFinder finder_;
    WinePaths winePaths_;
    LocalPaths paths_{winePaths_};
    Launch launch_;
    ToolbarView toolbarView_;
    Toolbar toolbar_;
    QTimer timer1_;
    QTimer timer2_;
    bool started_ = false;
    bool closed_ = false;
};

} // namespace vandrel
