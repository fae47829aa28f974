/*
 * Derives the game's folder and the spectator script's path from the executable's path, and writes
 * or deletes that script. File system failures come back as results or are ignored, not thrown as
 * file system errors.
 */
#include "app/GameFolder.h"
#include "core/Cp1251.h"
#include <cerrno>
#include <cstring>
#include <fstream>

namespace vandrel {

namespace {
#ifdef _WIN32
constexpr const char* kSeparators = "\\:";
constexpr const char* kScript = "basenfk\\nvdtemp.cfg";
#else
constexpr const char* kSeparators = "\\:/";
constexpr const char* kScript = "basenfk/nvdtemp.cfg";
#endif
constexpr const char* kScriptLines = "spectator 1\r\necho spect is on\r\n";
} // namespace

bool isGameFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(fileSystemPath(path), ec);
}

std::string nfkFolder(const std::string& nfkPath) {
    const size_t end = nfkPath.find_last_of(kSeparators);
    // "C:\nfk\nfk.exe" gives "C:\nfk\". A bare "nfk.exe" gives an empty folder, which makes the
    // script's path relative to the working directory.
    return end == std::string::npos ? std::string() : nfkPath.substr(0, end + 1);
}

std::string spectatorScriptPath(const std::string& nfkPath) {
    return nfkFolder(nfkPath) + kScript;
}

bool writeSpectatorScript(const std::string& nfkPath, std::string& why) {
    // Cleared so that an error left by some earlier call is not reported as the reason.
    errno = 0;
    {
        std::ofstream file(fileSystemPath(spectatorScriptPath(nfkPath)),
                           std::ios::binary | std::ios::trunc);
        if (file) {
            file << kScriptLines;
            // The text may still be in the stream's buffer, so a full disk can show itself only at
            // the close; the result is tested after it.
            file.close();
            if (!file.fail()) return true;
        }
    }
    // The stream keeps the errno of the open, write or close that failed.
    why = std::strerror(errno ? errno : EIO);
    return false;
}

void deleteSpectatorScript(const std::string& nfkPath) {
    namespace fs = std::filesystem;
    const fs::path path = fileSystemPath(spectatorScriptPath(nfkPath));
    std::error_code ec;
    // Only a file: a folder of that name is not the script.
    if (fs::is_directory(fs::symlink_status(path, ec))) return;
    fs::remove(path, ec);
}

} // namespace vandrel
