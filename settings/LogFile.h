#pragma once
// The server log's file: only ever appended to, and only ever a regular file.
#include <cstdint>
#include <string>

namespace vandrel {

class LogFile {
  public:
    LogFile() = default;
    ~LogFile() { close(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens `path` (CP1251) for appending, creating it. A link at its name is not followed, and
    // anything but a regular file there is refused. False and `why` on failure.
    bool open(const std::string& path, std::string& why);
    bool isOpen() const { return handle_ != kClosed; }
    // Its size now; 0 when it cannot be told.
    uint64_t size() const;
    // Whether it is the file at `path` still, not moved away meanwhile.
    bool atItsName(const std::string& path) const;
    // All of `bytes` at the end, in one write so that a line is never split.
    bool append(const std::string& bytes);
    void close();

  private:
    static constexpr intptr_t kClosed = -1;
    intptr_t handle_ = kClosed; // a descriptor, or a Windows file handle
};

// Renames the full log `path` to `older`, which only a regular file or nothing may be.
bool makeOlderLog(const std::string& path, const std::string& older, std::string& why);

} // namespace vandrel
