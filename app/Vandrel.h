/*
 * Holds the browser's parts as members of one object and hands them references to one another, so
 * declaration order is also the wiring order: members are built from top to bottom and destroyed
 * from bottom to top. main constructs it after QApplication, shows window(), lets a second start
 * reach tray(), and asks lifecycle() once the event loop has ended whether the close saved the
 * settings. Tests reach the private members through a nested view that holds only a reference.
 */
#pragma once
// The composition root of the window: every object of the program, built and wired once.
#include "app/ColumnHeader.h"
#include "app/FavouritesKeeper.h"
#include "app/Keys.h"
#include "app/Launch.h"
#include "app/Lifecycle.h"
#include "app/ListAccessibility.h"
#include "app/LogOutputs.h"
#include "app/MainWindow.h"
#include "app/PlayingNotice.h"
#include "app/RecordedPicture.h"
#include "app/RedrawFollowers.h"
#include "app/ServerTable.h"
#include "app/SessionView.h"
#include "app/Toolbar.h"
#include "app/Tray.h"
#include "app/TypeToFind.h"
#include "app/VandrelOptions.h"
#include "core/State.h"
#include "net/Session.h"
#include "platform/posix/MonotonicClock.h"
#include "platform/qt/Clipboard.h"
#include "platform/qt/DesktopLinks.h"
#include "platform/qt/NotifierDelivery.h"
#include "platform/qt/ProcessLauncher.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtNoticeBox.h"
#include "platform/qt/QtOneShot.h"
#ifdef _WIN32
#include "platform/win32/NativePaths.h"
#include "platform/win32/TopWindowFinder.h"
#else
#include "platform/qt/WinePaths.h"
#include "platform/qt/X11GameWindowFinder.h"
#endif
#include "settings/LogsGate.h"
#include <QTimer>
#include <memory>

namespace vandrel {

class AboutDialog;
class SetupDialog;

class Vandrel {
  public:
    explicit Vandrel(VandrelOptions options);
    // Defined out of line because SetupDialog and AboutDialog are only declared here, and
    // unique_ptr needs the complete types to delete them.
    ~Vandrel();

    MainWindow& window() { return window_; }
    Lifecycle& lifecycle() { return life_; }
    TrayToggle& tray() { return tray_; }

    // What tests and benchmarks look at inside; the program itself uses none of it.
    class ForTests {
      public:
        // Keeps a reference, so it must not outlive the Vandrel it was made from.
        explicit ForTests(Vandrel& v) : v_(v) {}
        State& state() { return v_.state_; }
        const LinkState& link() const { return v_.session_.link(); }
        Session& session() { return v_.session_; }
        SessionView& view() { return v_.view_; }
        QTimer& reconnectTimer() { return v_.reconnect_; }
        ServerTable& table() { return v_.table_; }
        const RecordedPicture& picture() const { return v_.picture_; }
        // Dereferences setup_ with no null check, so it is valid only while setup_ holds a dialog.
        SetupDialog& setup() { return *v_.setup_; }
        AboutDialog& about() { return v_.about(); }

      private:
        Vandrel& v_;
    };
    ForTests forTests() { return ForTests(*this); }

  private:
    AboutDialog& about();

    // First of the members, so the initialiser of each later one can read it.
    VandrelOptions options_;
    State state_;
    MainWindow window_;
    MonotonicClock clock_;
    NotifierDelivery notifiers_;
    LiveSockets sockets_;
    QtMessageBox box_;
    SystemWallClock wallClock_;
    // Takes part of state_, which therefore has to stay declared above it.
    SettingsLogsGate logsGate_{state_.settings};
    QtNoticeBox notice_;
    QtOneShot webPace_;
    QtOneShot logPause_;
    QtOneShot tracePace_; // the traces leave once a frame
#ifdef _WIN32
    NativePaths winePaths_;
#else
    // Named the same on both platforms, so that paths_ below is initialised by one line for either
    // type.
    WinePaths winePaths_;
#endif
    LocalPaths paths_{winePaths_};
    LogOutputs logs_;
    RecordedPicture picture_;
    QTimer tick_;
    QTimer reconnect_;
    ProcessLauncher launcher_;
    Clipboard clipboard_;
#ifdef _WIN32
    TopWindowFinder finder_;
#else
    X11GameWindowFinder finder_;
#endif
    DesktopLinks links_;
    TrayToggle tray_;
    // Built before the objects they are given (references only, used once all exist).
    SessionView view_;
    Lifecycle life_;
    // Uses life_ and box_, both declared earlier; moving it above either would pass an object not
    // yet built.
    LaterBox debugBox_{life_, box_}; // "Debug is active", after start-up's pump
    Session session_;
    Toolbar toolbar_;
    ServerTable table_;
    WebScriptFeed webFeed_{logs_};
    NewServerNotice newServer_;
    Caption caption_;
    ListAccessibility listReader_;
    ColumnHeader header_;
    Launch launch_;
    Keys keys_;
    // Needs the table, the list inside state_ and the clock, all built by this point.
    TypeToFind find_{table_, state_.list, clock_};
    FavouritesKeeper favourites_;
    PlayingNotice playing_;
    // The two dialogs come last, so they are destroyed first, while the members above still exist.
    std::unique_ptr<SetupDialog> setup_;
    std::unique_ptr<AboutDialog> about_;
};

} // namespace vandrel
