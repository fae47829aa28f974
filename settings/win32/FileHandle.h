#pragma once
// A file handle of the Windows API that closes itself, and what the saves ask of a file.
#include <filesystem>
#include <utility>
#include <windows.h>

namespace vandrel {

class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(HANDLE h) : h_(h) {}
    FileHandle(FileHandle&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        reset(std::exchange(other.h_, INVALID_HANDLE_VALUE));
        return *this;
    }
    ~FileHandle() { close(); }

    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }
    void reset(HANDLE h) {
        close();
        h_ = h;
    }
    // Closes now, so that a failing close (a late write error) is seen.
    bool close() {
        const HANDLE h = std::exchange(h_, INVALID_HANDLE_VALUE);
        return h == INVALID_HANDLE_VALUE || CloseHandle(h);
    }

  private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// Whether `h` is open on a regular file (of a disk, not a folder, device or reparse point);
// `info` then holds its information.
inline bool regularFile(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

inline bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// What a name holds, looked at without following a reparse point. A name that cannot be
// looked at (no right to) counts as a file: what is done to it next says why not.
enum class Existing { Nothing, File, Link, Folder, Other };
inline Existing whatIsAt(const std::filesystem::path& path) {
    FileHandle h(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Existing::Nothing
                                                                              : Existing::File;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(h.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.get(), &info))
        return Existing::Other;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return Existing::Link;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Existing::Folder;
    return Existing::File;
}

} // namespace vandrel
