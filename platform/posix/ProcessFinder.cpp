/*
 * Looks for a program among the numeric directories of procRoot, one per process. For each,
 * processRunning compares the base name of the first command-line argument, then the kernel's
 * short name, and stops at the first match. A file that cannot be opened reads as empty text and
 * matches nothing, which covers a process that ends during the scan.
 */
#include "platform/posix/ProcessFinder.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vandrel {

namespace {

bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool endsWithExe(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return tail == ".exe";
}

bool sameName(const std::string& a, const std::string& b, bool anyCase) {
    if (!anyCase) return a == b;
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// At most `limit` bytes: a process file is small, a hostile or odd one must not be read whole.
std::string readSmall(const std::filesystem::path& path, size_t limit) {
    std::ifstream file(path, std::ios::binary);
    std::string text(limit, '\0');
    file.read(text.data(), std::streamsize(limit));
    text.resize(size_t(file.gcount()));
    return text;
}

} // namespace

std::string baseName(const std::string& path) {
    const size_t end = path.find_last_of("/\\");
    return end == std::string::npos ? path : path.substr(end + 1);
}

bool processRunning(const std::string& executableName, const std::string& procRoot) {
    if (executableName.empty()) return false;
    const bool anyCase = endsWithExe(executableName);
    // Cut to compare with a name that is itself cut: "longprogramname.exe" is looked for as
    // "longprogramname". The choice of case comes from the full name, because the cut can remove
    // the ".exe".
    const std::string kernelName = executableName.substr(0, 15);
    std::error_code ec;
    // An error, such as a missing procRoot, ends the loop and counts as not running.
    for (std::filesystem::directory_iterator it(procRoot, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!allDigits(it->path().filename().string())) continue;
        const std::string cmdline = readSmall(it->path() / "cmdline", 4096);
        // Arguments are separated by zero bytes; without one the whole text is taken.
        const std::string first = cmdline.substr(0, cmdline.find('\0'));
        if (!first.empty() && sameName(baseName(first), executableName, anyCase)) return true;
        std::string comm = readSmall(it->path() / "comm", 64);
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        if (sameName(comm, kernelName, anyCase)) return true;
    }
    return false;
}

} // namespace vandrel
