#pragma once
// Starting the game on the selected server, and copying the server's line.
#include "app/GameFolder.h"
#include "app/LocalPaths.h"
#include "app/WindowPorts.h"
#include "core/State.h"
#include "net/Ports.h"
#include "platform/ports/Clipboard.h"
#include "platform/ports/Clock.h"
#include "platform/ports/GameWindowFinder.h"
#include "platform/ports/Launcher.h"
#include "platform/ports/MessageBox.h"
#include <QCoreApplication>
#include <string>
#include <vector>

namespace vandrel {

inline constexpr const char* kGameCaption = "Need For Kill";
inline constexpr uint32_t kAlreadyRunningMs = 5000;
// A game just started counts as running until its window appears or its process ends, for at
// most this long (its window takes a second or so under Wine).
inline constexpr uint32_t kStartingMs = 10000;

// Splits a command-line text into arguments the way Windows programs read theirs: blanks
// separate, double quotes group (and are removed), 2n backslashes before a quote give n
// backslashes, 2n+1 give n and a literal quote; other backslashes are literal. Nothing is expanded.
std::vector<std::string> splitCommandLine(const std::string& text);

// The game's arguments: cmdLine's own, then +connect and the address (+exec nvdtemp to watch).
std::vector<std::string> gameArguments(const std::string& cmdLine, const std::string& ip,
                                       bool asSpectator);
// Fields joined by " | ": clean hostname, map, type, load, ip, and the ping once measured;
// control bytes shown as \xNN, as the listing shows them.
std::string clipboardLine(const Server& serv);

class Launch {
    Q_DECLARE_TR_FUNCTIONS(vandrel::Launch)

  public:
    struct Deps {
        State& state;
        Clock& clock;
        SocketPort& sockets;
        LauncherPort& launcher;
        GameWindowFinder& finder;
        ClipboardPort& clipboard;
        MessageBoxPort& messages;
        StatusPort& status;
        LocalPaths& paths;
    };
    explicit Launch(Deps deps) : d_(deps) {}

    // Starts the game on the selected server. While Wine is still mapping the game's path the
    // start waits for its answer, and counts as a game starting meanwhile.
    void connectToServer(bool asSpectator);
    bool nfkRunning();
    void copyServToClipboard();
    // From the 100 ms tick: the address box comes back once a notice has had its time.
    void tick();
    // Start-up: no notice is up.
    void reset() { noticeEndsAt_ = 0; }
    uint32_t noticeEndsAt() const { return noticeEndsAt_; }
    // Deletes the spectator script beside the game, where this system has it.
    void deleteSpectatorScript();

  private:
    struct Starting {
        int64_t processId;
        uint32_t since;
    };
    struct Start {
        std::string ip;
        bool asSpectator;
    };

    void start(const Start& request);
    // Wine has answered for the path a start waits on.
    void mapped();
    // False when the script could not be written (the user has been told).
    bool writeSpectatorScript(const std::string& game);
    // The status bar's notice in place of the address box, for five seconds.
    void notice(const QString& text);
    void alreadyRunning() { notice(tr("NFK is already running")); }
    // A press with no game set: where to set it.
    void notSet();

    Deps d_;
    std::optional<Starting> starting_;
    std::optional<Start> waiting_;
    uint32_t noticeEndsAt_ = 0;
};

} // namespace vandrel
