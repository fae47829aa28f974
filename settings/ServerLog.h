#pragma once
// The server log: a line for every server record the master sends, appended to vd_log.txt.
// A line that would take the file past its bound first makes it the older log, vd_log.txt.1
// (replacing the one before), and begins a new file.
#include "core/Serv.h"
#include "platform/ports/NoticeBox.h"
#include "platform/ports/OneShot.h"
#include "platform/ports/WallClock.h"
#include "settings/LogFile.h"
#include "settings/LogsGate.h"
#include <cstdint>
#include <ctime>
#include <string>

namespace vandrel {

class ServerLog {
  public:
    static inline const std::string kFileName = "vd_log.txt";
    static inline const std::string kOlderSuffix = ".1";
    static constexpr uint64_t kMaxBytes = 16 << 20;

    struct Deps {
        LogsGate& gate;
        // The folder prefix, read at every write (the Setup dialog changes it in place).
        const std::string& logsDir;
        WallClock& clock;
        // Tells that the file cannot be created: once, and again only after a line was
        // written or the folder changed. It does not wait, so nothing is held up meanwhile.
        NoticeBoxPort& notice;
        // Keeps the file open while a listing's lines come, closed when they pause; none:
        // opened and closed for each line.
        OneShotPort* pause = nullptr;
        // The size vd_log.txt never passes.
        uint64_t maxBytes = kMaxBytes;
    };
    static constexpr int kPauseMs = 250;
    explicit ServerLog(Deps deps) : d_(deps) {}
    ~ServerLog();
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    void appendServerLog(const Server& serv);
    // The file is closed now (the browser closes).
    void close();

  private:
    bool open(const std::string& path, std::string& failed);
    bool openWithRoom(const std::string& path, size_t bytes, std::string& failed);

    Deps d_;
    bool failureShown_ = false;
    LogFile file_;
    std::string openPath_;     // of file_
    std::string failedFolder_; // where the told failure was
};

// "dd.mm.yy hh:nn || hostname | map | type | load | ip ||" CR LF, in local time; the texts'
// control bytes are written as \xNN, the other bytes as received.
std::string serverLogLine(const Server& serv, std::time_t when);

} // namespace vandrel
