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
const char* const kNotRegular = "it is not a regular file";

// Appending never truncates: a log that exists is only ever added to. Only a regular file is
// a log: a link at its name is not followed, and a device or FIFO there is not even opened
// (the check after the open covers one put there in between). Non-blocking, so that opening
// a FIFO swapped in cannot hang the program. -1 and `why` on failure.
int openForAppending(const std::string& path, std::string& why) {
    const auto file = fileSystemPath(path);
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = kNotRegular;
        return -1;
    }
    const int fd = ::open(
        file.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = kNotRegular;
        return -1;
    }
    return fd;
}

// Whether `fd` is the file at `path` still, not moved away meanwhile.
bool atItsName(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(fileSystemPath(path).c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Renames the full log over the older one, which only a regular file or nothing may be.
bool makeOlder(const std::string& path, const std::string& older, std::string& why) {
    struct stat st {};
    if (::lstat(fileSystemPath(older).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = kNotRegular;
        return false;
    }
    if (std::rename(fileSystemPath(path).c_str(), fileSystemPath(older).c_str()) == 0) return true;
    why = std::strerror(errno);
    return false;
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
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool ServerLog::open(const std::string& path, std::string& failed) {
    std::string why;
    fd_ = openForAppending(path, why);
    openPath_ = path;
    if (fd_ < 0) failed = path + ": " + why;
    return fd_ >= 0;
}

// The open log, with room for `bytes` more: a full one becomes the older log (unless it left
// its name meanwhile) and a new one begins. False and `failed` (the file and the reason) when
// there is none.
bool ServerLog::openWithRoom(const std::string& path, size_t bytes, std::string& failed) {
    if (fd_ < 0 && !open(path, failed)) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size == 0 || uint64_t(st.st_size) + bytes <= d_.maxBytes)
        return true;
    const bool named = atItsName(fd_, path);
    close();
    const std::string older = path + kOlderSuffix;
    std::string why;
    if (named && !makeOlder(path, older, why)) {
        failed = older + ": " + why;
        return false;
    }
    return open(path, failed);
}

void ServerLog::appendServerLog(const Server& serv) {
    if (!d_.gate.logsTicked()) return;
    const std::string path = d_.logsDir + kFileName;
    if (fd_ >= 0 && path != openPath_) close();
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
    if (!writeAll(fd_, line) || !d_.pause) return close();
    d_.pause->start(kPauseMs, [this] { close(); });
}

} // namespace vandrel
