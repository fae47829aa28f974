// Windows' whole-file reads and replacing writes: handles of the Windows API, in binary, with
// no reparse point (symbolic link, junction, mount point) ever followed or replaced.
#include "settings/FileIo.h"
#include "platform/ports/SystemError.h"
#include "settings/win32/FileHandle.h"
#include <aclapi.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace vandrel {

namespace {

using Path = std::filesystem::path;

std::string errorText(DWORD error = GetLastError()) {
    return systemErrorText(int(error));
}

bool writeAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size(), 1 << 30));
        DWORD done = 0;
        if (!WriteFile(h, bytes.data(), chunk, &done, nullptr) || done == 0) return false;
        bytes.remove_prefix(done);
    }
    return true;
}

// Reads until `size` bytes or the end: their number, -1 on an error.
long long readFull(HANDLE h, char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        DWORD n = 0;
        if (!ReadFile(h, buffer + done, DWORD(size - done), &n, nullptr)) return -1;
        if (n == 0) break;
        done += n;
    }
    return (long long)done;
}

// The same name as mkstemp gives on Linux: the file's name, ".tmp" and six letters or digits.
Path temporaryBeside(const Path& target) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::string suffix = ".tmp";
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[random() % (sizeof kLetters - 1)];
    Path temp = target;
    temp += suffix;
    return temp;
}

bool isTemporaryOf(const std::wstring& name, const std::wstring& file) {
    const std::wstring prefix = file + L".tmp";
    return name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
           std::all_of(name.begin() + prefix.size(), name.end(),
                       [](wchar_t c) { return c < 128 && std::isalnum(int(c)); });
}

// Whether the process's user owns what `h` is open on.
bool ownedByMe(HANDLE h) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    bool mine = false;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<char> user(size);
        if (size && GetTokenInformation(token, TokenUser, user.data(), size, &size))
            mine = EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
        CloseHandle(token);
    }
    LocalFree(descriptor);
    return mine;
}

// A write killed before its rename leaves its temporary behind; one still being written is
// held open by its writer, who shares it with nobody.
constexpr auto kStale = std::chrono::seconds(10);

void removeIfStale(const Path& temp) {
    FileHandle h(CreateFileW(temp.c_str(), DELETE | FILE_READ_ATTRIBUTES | READ_CONTROL, 0, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!h || !regularFile(h.get(), info) || !ownedByMe(h.get())) return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return int64_t(uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime);
    };
    // 100 ns ticks.
    if (ticks(now) - ticks(info.ftLastWriteTime) < kStale.count() * 10'000'000) return;
    FILE_DISPOSITION_INFO dispose{TRUE};
    SetFileInformationByHandle(h.get(), FileDispositionInfo, &dispose, sizeof dispose);
}

} // namespace

std::optional<std::string> readFileCapped(const Path& file, size_t maxBytes) {
    FileHandle h(CreateFileW(file.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    LARGE_INTEGER size;
    if (!h || !regularFile(h.get(), info) || !GetFileSizeEx(h.get(), &size) ||
        uint64_t(size.QuadPart) > maxBytes)
        return std::nullopt;
    std::string bytes;
    char chunk[16384];
    while (true) {
        DWORD n = 0;
        if (!ReadFile(h.get(), chunk, sizeof chunk, &n, nullptr)) return std::nullopt;
        if (n == 0) return bytes;
        // The file may grow while it is read.
        if (bytes.size() + n > maxBytes) return std::nullopt;
        bytes.append(chunk, n);
    }
}

namespace {

// Fills a temporary file beside `file` and puts it in the place of `file`, which must be a
// regular file if it exists; on failure the old file stays, the temporary one goes and `why`
// says what failed.
template <class Fill>
bool replaceAtomically(const Path& file, Replace how, std::string* why, Fill fill) {
    const auto failed = [why](const char* step, DWORD error) {
        if (why) *why = std::string(step) + ": " + errorText(error);
        return false;
    };
    // A rename would put a plain file in the place of a link, a folder or a device.
    const Existing existing = whatIsAt(file);
    if (const char* refused = existing == Existing::Link     ? "it is a link, which is not followed"
                              : existing == Existing::Folder ? "it is a folder"
                              : existing == Existing::Other  ? "it is not a regular file"
                                                             : nullptr) {
        if (why) *why = std::string("cannot replace it: ") + refused;
        return false;
    }
    const bool durable = how == Replace::Durable;
    Path temp;
    FileHandle h;
    // Shared with nobody while it is written: no start-up takes it for one left behind.
    for (int attempt = 0; attempt < 16 && !h; ++attempt) {
        temp = temporaryBeside(file);
        h.reset(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | (durable ? FILE_FLAG_WRITE_THROUGH : 0),
                            nullptr));
        if (!h && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!h) return failed("cannot create a file in its folder", GetLastError());
    bool written = fill(h.get()) && (!durable || FlushFileBuffers(h.get()));
    DWORD error = written ? 0 : GetLastError();
    if (!h.close() && written) {
        written = false;
        error = GetLastError();
    }
    const char* step = written ? nullptr : "cannot write it";
    // Replacing a published file keeps what the old one had (its attributes and access list);
    // a durable one is the temporary's, which the folder gave it.
    if (!step && !(existing == Existing::File && !durable
                       ? ReplaceFileW(file.c_str(), temp.c_str(), nullptr,
                                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                       : MoveFileExW(temp.c_str(), file.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
        step = "cannot replace it";
        error = GetLastError();
    }
    if (step) {
        DeleteFileW(temp.c_str());
        return failed(step, error);
    }
    return true;
}

} // namespace

bool writeFileAtomically(const Path& file, std::string_view bytes, Replace how, std::string* why) {
    return replaceAtomically(file, how, why, [&](HANDLE h) { return writeAll(h, bytes); });
}

bool writeFileAtomically(const Path& file, const std::function<void(const FileSink&)>& fill,
                         Replace how, std::string* why) {
    return replaceAtomically(file, how, why, [&](HANDLE h) {
        bool written = true;
        fill([&](std::string_view piece) { written = written && writeAll(h, piece); });
        return written;
    });
}

bool keepFileAs(const Path& file, const Path& kept, std::string* why) {
    if (!CreateHardLinkW(kept.c_str(), file.c_str(), nullptr) &&
        !MoveFileExW(file.c_str(), kept.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (why) *why = errorText();
        return false;
    }
    return true;
}

void removeStaleTemporaries(const Path& file) {
    if (whatIsAt(file) == Existing::Link) return; // no write of it left anything
    const Path folder = file.has_parent_path() ? file.parent_path() : Path(L".");
    const std::wstring name = file.filename().wstring();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (isTemporaryOf(it->path().filename().wstring(), name)) removeIfStale(it->path());
}

// The saves follow no link at all, so a folder that others can write in sets no trap for them.
bool othersCanWriteIn(const Path&) {
    return false;
}

bool sameContent(const Path& a, const Path& b) {
    const auto open = [](const Path& p) {
        return FileHandle(CreateFileW(p.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    FileHandle fa = open(a);
    FileHandle fb = open(b);
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (!fa || !fb || !regularFile(fa.get(), ia) || !regularFile(fb.get(), ib) ||
        ia.nFileSizeHigh != ib.nFileSizeHigh || ia.nFileSizeLow != ib.nFileSizeLow)
        return false;
    if (sameFile(ia, ib)) return true;
    char ca[16384], cb[16384];
    while (true) {
        const long long n = readFull(fa.get(), ca, sizeof ca);
        if (n < 0 || readFull(fb.get(), cb, sizeof cb) != n) return false;
        if (n == 0) return true;
        if (std::memcmp(ca, cb, size_t(n)) != 0) return false;
    }
}

} // namespace vandrel
