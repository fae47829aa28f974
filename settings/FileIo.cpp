#include "settings/FileIo.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel {

namespace {
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that a failing close (a late write error) is seen.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void syncFolder(const std::filesystem::path& folder) {
    Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// The permissions of the file being replaced, else those of a new file under the umask.
mode_t publishedMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

std::optional<std::string> readFileCapped(const std::filesystem::path& file, size_t maxBytes) {
    // Non-blocking, so that a FIFO in the file's place does not hang the caller.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (uint64_t(st.st_size) > maxBytes) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    while (true) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        // The file may grow while it is read.
        if (bytes.size() + size_t(n) > maxBytes) return std::nullopt;
        bytes.append(chunk, size_t(n));
    }
}

namespace {
// Fills a temporary file beside `file` (through a symbolic link, beside its target) and renames
// it over the target; on failure the old file stays, the temporary one goes and `why` says
// what failed.
template <class Fill>
bool replaceAtomically(const std::filesystem::path& file, Replace how, std::string* why,
                       Fill fill) {
    const auto failed = [why](const char* step) {
        if (why) *why = std::string(step) + ": " + std::strerror(errno);
        return false;
    };
    std::filesystem::path target = file;
    std::error_code ec;
    if (std::filesystem::is_symlink(file, ec)) {
        auto real = std::filesystem::weakly_canonical(file, ec);
        if (!ec) target = real;
    }
    std::string temp = target.string() + ".tmpXXXXXX";
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) return failed("cannot create a file in its folder");
    const bool durable = how == Replace::Durable;
    const char* step = nullptr;
    if (!fill(fd.get())) step = "cannot write it";
    if (!step && !(durable ? ::fsync(fd.get()) == 0
                           : ::fchmod(fd.get(), publishedMode(target.string())) == 0))
        step = "cannot write it";
    if (!fd.close() && !step) step = "cannot write it";
    if (!step && std::rename(temp.c_str(), target.c_str()) != 0) step = "cannot replace it";
    if (step) {
        failed(step);
        ::unlink(temp.c_str());
        return false;
    }
    if (durable) syncFolder(target.parent_path());
    return true;
}
} // namespace

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, Replace how,
                         std::string* why) {
    return replaceAtomically(file, how, why, [&](int fd) { return writeAll(fd, bytes); });
}

bool copyFileAtomically(const std::filesystem::path& file, const std::filesystem::path& copy,
                        std::string* why) {
    Fd from(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (from.get() < 0) {
        if (why) *why = std::string("cannot read it: ") + std::strerror(errno);
        return false;
    }
    return replaceAtomically(copy, Replace::Durable, why, [&](int fd) {
        char chunk[16384];
        while (true) {
            ssize_t n = ::read(from.get(), chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n == 0;
            if (!writeAll(fd, std::string_view(chunk, size_t(n)))) return false;
        }
    });
}

} // namespace vandrel
