#include "settings/FileIo.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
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

// Reads until `size` bytes or the end: their number, -1 on an error.
ssize_t readFull(int fd, char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += size_t(n);
    }
    return ssize_t(done);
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
// A write killed before its rename leaves its temporary behind; one that is still being
// written is locked, and younger than this between its creation and its lock.
constexpr std::time_t kStaleSeconds = 10;

// Group or others may write in it; an access list that lets anyone else write shows in the
// group's bits.
bool othersMayWrite(const struct stat& folder) {
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// At most this many links are followed in a row, as the kernel does.
constexpr int kMaxLinks = 40;

// Whether a link may be followed: unless it is the user's or its folder owner's (who can
// replace anything there anyway), a link in a folder that others can write in may have been
// put there to aim the save at any file of the user. This is the kernel's protected_symlinks
// test, applied to every folder whose group or others may write, sticky or not.
bool followable(const struct stat& link, const std::filesystem::path& folder) {
    if (link.st_uid == ::geteuid()) return true;
    struct stat dir {};
    return ::stat(folder.c_str(), &dir) == 0 && (link.st_uid == dir.st_uid || !othersMayWrite(dir));
}

// The file a replacement renames over: through symbolic links that may be followed, their
// target; nothing when a link may not. A loop ends at a link, which is no file to replace.
std::optional<std::filesystem::path> replacedPath(const std::filesystem::path& file) {
    std::filesystem::path at = file;
    for (int links = 0; links < kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        const std::filesystem::path folder = at.has_parent_path() ? at.parent_path() : ".";
        if (!followable(st, folder)) return std::nullopt;
        std::error_code ec;
        const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
        if (ec) return at;
        // A relative target starts at the link's folder; its ".." is left to the kernel, which
        // takes it where that folder really is.
        at = to.is_absolute() || !at.has_parent_path() ? to : at.parent_path() / to;
    }
    return at;
}

// mkstemp's names: the file's name, ".tmp" and six letters or digits.
bool isTemporaryOf(const std::string& name, const std::string& file) {
    const std::string prefix = file + ".tmp";
    return name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
           std::all_of(name.begin() + prefix.size(), name.end(),
                       [](unsigned char c) { return std::isalnum(c); });
}

// Removes a temporary of this user that no write holds and that is old enough. A device or
// FIFO of that name is never opened, a link never followed.
void removeIfStale(const std::filesystem::path& temp) {
    struct stat st {};
    if (::lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    Fd fd(::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || std::time(nullptr) - st.st_mtime < kStaleSeconds ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat now {};
    if (::lstat(temp.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
        ::unlink(temp.c_str());
}

// Fills a temporary file beside `file` (through a symbolic link, beside its target) and renames
// it over the target, which must be a regular file if it exists; on failure the old file stays,
// the temporary one goes and `why` says what failed.
template <class Fill>
bool replaceAtomically(const std::filesystem::path& file, Replace how, std::string* why,
                       Fill fill) {
    const auto failed = [why](const char* step) {
        if (why) *why = std::string(step) + ": " + std::strerror(errno);
        return false;
    };
    const std::optional<std::filesystem::path> followed = replacedPath(file);
    if (!followed) {
        if (why)
            *why = "cannot replace it: it is another user's link in a folder others can write in";
        return false;
    }
    const std::filesystem::path& target = *followed;
    // A rename would put a plain file in the place of a device, a FIFO or a link that could
    // not be followed.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (why)
            *why = std::string("cannot replace it: ") +
                   (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "it is not a regular file");
        return false;
    }
    std::string temp = target.string() + ".tmpXXXXXX";
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) return failed("cannot create a file in its folder");
    // Held until the file is closed, so that no start-up takes it for one left behind; a
    // folder without locks still has the age of the file.
    ::flock(fd.get(), LOCK_EX);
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

void removeStaleTemporaries(const std::filesystem::path& file) {
    const std::optional<std::filesystem::path> followed = replacedPath(file);
    if (!followed) return; // no write of it left anything where the link leads
    const std::filesystem::path& target = *followed;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string name = target.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (isTemporaryOf(it->path().filename().string(), name)) removeIfStale(it->path());
}

bool othersCanWriteIn(const std::filesystem::path& folder) {
    struct stat st {};
    return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           othersMayWrite(st);
}

bool sameContent(const std::filesystem::path& a, const std::filesystem::path& b) {
    // A device or FIFO is not even opened.
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0 || !S_ISREG(sa.st_mode) ||
        !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size)
        return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
    Fd fa(::open(a.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    Fd fb(::open(b.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fa.get() < 0 || fb.get() < 0) return false;
    char ca[16384], cb[16384];
    while (true) {
        const ssize_t n = readFull(fa.get(), ca, sizeof ca);
        if (n < 0 || readFull(fb.get(), cb, sizeof cb) != n) return false;
        if (n == 0) return true;
        if (std::memcmp(ca, cb, size_t(n)) != 0) return false;
    }
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, Replace how,
                         std::string* why) {
    return replaceAtomically(file, how, why, [&](int fd) { return writeAll(fd, bytes); });
}

bool writeFileAtomically(const std::filesystem::path& file,
                         const std::function<void(const FileSink&)>& fill, Replace how,
                         std::string* why) {
    return replaceAtomically(file, how, why, [&](int fd) {
        bool written = true;
        fill([&](std::string_view piece) { written = written && writeAll(fd, piece); });
        return written;
    });
}

bool keepFileAs(const std::filesystem::path& file, const std::filesystem::path& kept,
                std::string* why) {
    if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
        std::rename(file.c_str(), kept.c_str()) != 0) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    syncFolder(kept.parent_path());
    return true;
}

} // namespace vandrel
