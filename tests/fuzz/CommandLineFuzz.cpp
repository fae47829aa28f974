// The game's command line: the user's text splits the way Windows programs read theirs, and
// the server's address is one argument of its own or nothing is started.
#include "app/Launch.h"
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

using namespace vandrel;

namespace {

void expect(bool ok) {
    if (!ok) std::abort();
}

bool plainDottedIPv4(const std::string& s) {
    int groups = 0;
    size_t i = 0;
    while (groups < 4) {
        const size_t from = i;
        while (i < s.size() && i - from < 4 && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == from || i - from > 3 || std::stoi(s.substr(from, i - from)) > 255) return false;
        if (++groups < 4 && (i == s.size() || s[i++] != '.')) return false;
    }
    return i == s.size();
}

// An argument quoted so that a Windows program reads it back as it is.
std::string quoted(const std::string& arg) {
    std::string out = "\"";
    size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        out.append(c == '"' ? 2 * slashes + 1 : slashes, '\\');
        slashes = 0;
        out += c;
    }
    return out.append(2 * slashes, '\\') + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string cmdLine = in.ConsumeRandomLengthString(300);
    const std::string ip = in.ConsumeRandomLengthString(30);
    const bool spectator = in.ConsumeBool();

    const bool dotted = isDottedIPv4(ip);
    expect(dotted == plainDottedIPv4(ip));
    // What the launch starts: the user's arguments, then the address alone, or nothing.
    if (dotted) {
        const std::vector<std::string> own = splitCommandLine(cmdLine);
        std::vector<std::string> args = gameArguments(cmdLine, ip, spectator);
        std::vector<std::string> tail{"+connect", ip};
        if (spectator) tail.insert(tail.end(), {"+exec", "nvdtemp"});
        expect(args.size() == own.size() + tail.size());
        expect(std::equal(own.begin(), own.end(), args.begin()));
        expect(std::equal(tail.begin(), tail.end(), args.begin() + long(own.size())));
        expect(splitCommandLine(ip) == std::vector<std::string>{ip});
    }

    // Arguments quoted the Windows way come back as they were.
    std::vector<std::string> wanted = splitCommandLine(cmdLine);
    wanted.push_back(in.ConsumeRemainingBytesAsString());
    std::string joined;
    for (const auto& arg : wanted)
        joined += quoted(arg) + " ";
    expect(splitCommandLine(joined) == wanted);
    return 0;
}
