#pragma once
#include "app/Launch.h"
#include "app/LogOutputs.h"
#include "app/ModalOpener.h"
#include "app/Notification.h"
#include "app/RecordedPicture.h"
#include "app/ScrollBarView.h"
#include "app/ServerTable.h"
#include "app/StatusView.h"
#include "app/Toolbar.h"
#include "app/ToolbarView.h"
#include "app/VandrelOptions.h"
#include "core/State.h"
#include "net/HeldReadsBox.h"
#include "net/Session.h"
#include "platform/posix/MonotonicClock.h"
#include "platform/qt/Clipboard.h"
#include "platform/qt/DesktopLinks.h"
#include "platform/qt/NotifierDelivery.h"
#include "platform/qt/ProcessLauncher.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtNoticeBox.h"
#include "platform/qt/WinePaths.h"
#include "platform/qt/X11GameWindowFinder.h"
#include <QTimer>

class QDialog;

namespace vandrel {

class MainWindow;
class TfmSetup;

// The controller of the main window: owns the state and every object of the system, runs
// start-up and shut-down, and connects the window's handlers to the list and the network.
class Vandrel : public LifePort, public EventPump, public ListPort {
  public:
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

    void hcTopServsSectionClick(int section);
    void hcTopServsSectionResize(int section);
    void imServsMouseDown(int y);
    void sbScrollChange();
    void iRefreshClick();
    void CheckBox1Click(bool checked);
    // Ctrl+C and Ctrl+numeric-keypad-3 copy, Ctrl+R and Ctrl+F3 refresh.
    void FormKeyDown(uint16_t virtualKey, bool ctrl);

    // The Setup dialog's "Save logs" box gates the log, the web script and the retry of a
    // refused start; unticked until the dialog exists.
    void attachSetup(const TfmSetup& setup) { setup_ = &setup; }
    bool logsTicked() const;
    // Shows a dialog modally once no handler lets waiting events run in its middle.
    void showModal(QDialog& dialog);
    LinkOpenerPort& links() { return links_; }

    State& state() { return state_; }
    const VandrelOptions& options() const { return options_; }
    Connection& connection() { return session_.connection(); }
    Launch& launch() { return launch_; }
    Toolbar& toolbar() { return toolbar_; }
    ServerTable& table() { return table_; }
    SocketLayer& net() { return sockets_.net; }
    const RecordedPicture& picture() const { return picture_; }
    Trace& trace() { return session_.debug(); }
    QTimer& timer1() { return timer1_; }
    QTimer& timer2() { return timer2_; }

  private:
    void placeArrows();
    void reportSaveFailure(const std::string& reason);
    void surfaceChanged();

    MainWindow& w_;
    VandrelOptions options_;
    State state_;
    MonotonicClock clock_;
    NotifierDelivery notifiers_;
    LiveSockets sockets_;
    StatusView status_;
    ScrollBarView scrollBar_;
    QtMessageBox box_;
    Notification notification_;
    SystemWallClock wallClock_;
    BoxLogsGate logsGate_{[this] { return logsTicked(); }};
    HeldReadsBox heldBox_;
    QtNoticeBox notice_;
    LogOutputs logs_;
    RecordedPicture picture_;
    ToolbarView toolbarView_;
    Toolbar toolbar_;
    Session session_;
    ServerTable table_;
    ProcessLauncher launcher_;
    Clipboard clipboard_;
    X11GameWindowFinder finder_;
    DesktopLinks links_;
    WinePaths winePaths_;
    LocalPaths paths_{winePaths_};
    Launch launch_;
    QTimer timer1_;
    QTimer timer2_;
    ModalOpener modals_;
    const TfmSetup* setup_ = nullptr;
    bool closed_ = false;
};

} // namespace vandrel
