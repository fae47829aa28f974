#pragma once
// The server log: a line for every server record the master sends, appended to vd_log.txt.
#include "core/Serv.h"
#include "platform/ports/MessageBox.h"
#include "platform/ports/WallClock.h"
#include "settings/LogsGate.h"
#include <ctime>
#include <string>

namespace vandrel {

class ServerLog {
  public:
    static inline const std::string kFileName = "vd_log.txt";

    struct Deps {
        LogsGate& gate;
        // The folder prefix, read at every write (the Setup dialog changes it in place).
        const std::string& logsDir;
        WallClock& clock;
        // Modal; shown when the file cannot be created.
        MessageBoxPort& box;
    };
    explicit ServerLog(Deps deps) : d_(deps) {}

    void AppendServerLog(const TServ& serv);

  private:
    Deps d_;
};

// "dd.mm.yy hh:nn || hostname | map | type | load | ip ||" CR LF, in local time; the texts'
// control bytes are written as \xNN, the other bytes as received.
std::string serverLogLine(const TServ& serv, std::time_t when);

} // namespace vandrel
