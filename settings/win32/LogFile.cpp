/*
 * Keeps a log file open for appending through a Win32 handle, which LogFile stores as an integer
 * with kClosed meaning none. open lets go of the previous file, opens or creates the new one, and
 * keeps the handle once the opened object itself proves to be a regular file. The size, the name
 * check and the append then work on that handle and answer 0 or false while closed. makeOlderLog
 * needs no LogFile: it moves one name over another.
 */
#include "settings/LogFile.h"
#include "core/Cp1251.h"
#include "platform/ports/SystemError.h"
#include "settings/win32/FileHandle.h"

namespace vandrel {

namespace {
const char* const kNotRegular = "it is not a regular file";

HANDLE handleOf(intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}
} // namespace

// Appending never truncates: a log that exists is only ever added to, and every write lands at
// its end. A reparse point at its name is not followed, a device or folder there is refused.
// Others may read it, and rename or delete it, while it is open.
bool LogFile::open(const std::string& path, std::string& why) {
    close();
    const auto file = fileSystemPath(path);
    // Looked up by name first, so a device or folder is refused before it is opened; the check on
    // the handle below covers a name that changed in between.
    if (const Existing there = whatIsAt(file);
        there != Existing::Nothing && there != Existing::File) {
        why = kNotRegular;
        return false;
    }
    // FILE_APPEND_DATA without FILE_WRITE_DATA is what sends writes to the end with no seek.
    FileHandle h(CreateFileW(file.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                             nullptr));
    if (!h) {
        why = systemErrorText(int(GetLastError()));
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!regularFile(h.get(), info)) {
        why = kNotRegular;
        return false;
    }
    // Ownership passes here; from now on close() must end the handle.
    handle_ = reinterpret_cast<intptr_t>(h.release());
    return true;
}

uint64_t LogFile::size() const {
    LARGE_INTEGER size;
    return isOpen() && GetFileSizeEx(handleOf(handle_), &size) ? uint64_t(size.QuadPart) : 0;
}

// Opens the name a second time and compares file identities, so a log renamed or replaced while
// held is noticed. A missing name gives false too.
bool LogFile::atItsName(const std::string& path) const {
    FileHandle named(CreateFileW(fileSystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION held, at;
    return isOpen() && named && GetFileInformationByHandle(handleOf(handle_), &held) &&
           GetFileInformationByHandle(named.get(), &at) && sameFile(held, at);
}

// No bytes succeed without a write; a short write counts as failure.
bool LogFile::append(const std::string& bytes) {
    DWORD done = 0;
    return isOpen() && (bytes.empty() || (WriteFile(handleOf(handle_), bytes.data(),
                                                    DWORD(bytes.size()), &done, nullptr) &&
                                          done == bytes.size()));
}

void LogFile::close() {
    if (isOpen()) CloseHandle(handleOf(handle_));
    handle_ = kClosed;
}

bool makeOlderLog(const std::string& path, const std::string& older, std::string& why) {
    const auto from = fileSystemPath(path);
    const auto to = fileSystemPath(older);
    const Existing there = whatIsAt(to);
    if (there != Existing::Nothing && there != Existing::File) {
        why = kNotRegular;
        return false;
    }
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    why = systemErrorText(int(GetLastError()));
    return false;
}

} // namespace vandrel
