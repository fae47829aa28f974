#include "settings/ServerLog.h"
#include "core/Cp1251.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel {

namespace {

const std::string kCreateFailed = utf8ToCp1251("Ошибка создания файла");

// Appending never truncates: a log that exists is only ever added to. Only a regular file is
// a log: a link at its name is not followed, and a device or FIFO there is not even opened
// (the check after the open covers one put there in between). Non-blocking, so that opening
// a FIFO swapped in cannot hang the program.
int openForAppending(const std::string& path) {
    const auto file = fileSystemPath(path);
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -1;
    const int fd = ::open(
        file.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

std::string serverLogLine(const TServ& serv, std::time_t when) {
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
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void ServerLog::AppendServerLog(const TServ& serv) {
    if (!d_.gate.logsTicked()) return;
    const std::string path = d_.logsDir + kFileName;
    if (fd_ >= 0 && path != openPath_) close();
    if (fd_ < 0) {
        fd_ = openForAppending(path);
        openPath_ = path;
    }
    const int fd = fd_;
    if (fd < 0) {
        const int err = errno;
        if (failureShown_ && failedFolder_ == d_.logsDir) return;
        failureShown_ = true;
        failedFolder_ = d_.logsDir;
        d_.notice.showNotice(kCreateFailed + "\n" + path + ": " + std::strerror(err));
        return;
    }
    failureShown_ = false;
    // One write for the line, so that the line is never split; a failed write or close
    // drops it and the handling goes on.
    if (!writeAll(fd, serverLogLine(serv, d_.clock.now())) || !d_.pause) return close();
    d_.pause->start(kPauseMs, [this] { close(); });
}

} // namespace vandrel
