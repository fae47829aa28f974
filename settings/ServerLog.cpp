#include "settings/ServerLog.h"
#include "core/Cp1251.h"
#include <cstdio>

namespace vandrel {

namespace {
const std::string kCreateFailed = utf8ToCp1251("Ошибка создания файла");
} // namespace

std::string serverLogLine(const Server& serv, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d.%02d.%02d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year % 100, local.tm_hour, local.tm_min);
    // Control bytes as escapes: a line end in a name would forge a line, and ESC or OSC
    // sequences would act on the terminal of whoever reads the log.
    return std::string(stamp) + " || " + showControls(serv.hostname) + " | " +
           showControls(serv.map) + " | " + showControls(serv.type) + " | " +
           showControls(serv.load) + " | " + showControls(serv.ip) + " ||\r\n";
}

ServerLog::~ServerLog() {
    close();
}

void ServerLog::close() {
    file_.close();
}

bool ServerLog::open(const std::string& path, std::string& failed) {
    std::string why;
    const bool opened = file_.open(path, why);
    openPath_ = path;
    if (!opened) failed = path + ": " + why;
    return opened;
}

// The open log, with room for `bytes` more: a full one becomes the older log (unless it left
// its name meanwhile) and a new one begins. False and `failed` (the file and the reason) when
// there is none.
bool ServerLog::openWithRoom(const std::string& path, size_t bytes, std::string& failed) {
    if (!file_.isOpen() && !open(path, failed)) return false;
    const uint64_t size = file_.size();
    if (size == 0 || size + bytes <= d_.maxBytes) return true;
    const bool named = file_.atItsName(path);
    close();
    const std::string older = path + kOlderSuffix;
    std::string why;
    if (named && !makeOlderLog(path, older, why)) {
        failed = older + ": " + why;
        return false;
    }
    return open(path, failed);
}

void ServerLog::appendServerLog(const Server& serv) {
    if (!d_.gate.logsTicked()) return;
    const std::string path = d_.logsDir + kFileName;
    if (file_.isOpen() && path != openPath_) close();
    const std::string line = serverLogLine(serv, d_.clock.now());
    std::string failed;
    if (!openWithRoom(path, line.size(), failed)) {
        if (failureShown_ && failedFolder_ == d_.logsDir) return;
        failureShown_ = true;
        failedFolder_ = d_.logsDir;
        d_.notice.showNotice(kCreateFailed + "\n" + failed);
        return;
    }
    failureShown_ = false;
    // One write for the line, so that the line is never split; a failed write or close
    // drops it and the handling goes on.
    if (!file_.append(line) || !d_.pause) return close();
    d_.pause->start(kPauseMs, [this] { close(); });
}

} // namespace vandrel
