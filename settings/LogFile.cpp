#include "settings/LogFile.h"
#include "core/Cp1251.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel {

namespace {
const char* const kNotRegular = "it is not a regular file";
} // namespace

// Appending never truncates: a log that exists is only ever added to. A device or FIFO at its
// name is not even opened (the check after the open covers one put there in between).
// Non-blocking, so that opening a FIFO swapped in cannot hang the program.
bool LogFile::open(const std::string& path, std::string& why) {
    close();
    const auto file = fileSystemPath(path);
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = kNotRegular;
        return false;
    }
    const int fd = ::open(
        file.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = kNotRegular;
        return false;
    }
    handle_ = fd;
    return true;
}

uint64_t LogFile::size() const {
    struct stat st {};
    return isOpen() && ::fstat(int(handle_), &st) == 0 ? uint64_t(st.st_size) : 0;
}

bool LogFile::atItsName(const std::string& path) const {
    struct stat held {};
    struct stat named {};
    return isOpen() && ::fstat(int(handle_), &held) == 0 &&
           ::lstat(fileSystemPath(path).c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

bool LogFile::append(const std::string& bytes) {
    size_t done = 0;
    while (isOpen() && done < bytes.size()) {
        const ssize_t n = ::write(int(handle_), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return done == bytes.size();
}

void LogFile::close() {
    if (isOpen()) ::close(int(handle_));
    handle_ = kClosed;
}

bool makeOlderLog(const std::string& path, const std::string& older, std::string& why) {
    struct stat st {};
    if (::lstat(fileSystemPath(older).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = kNotRegular;
        return false;
    }
    if (std::rename(fileSystemPath(path).c_str(), fileSystemPath(older).c_str()) == 0) return true;
    why = std::strerror(errno);
    return false;
}

} // namespace vandrel
