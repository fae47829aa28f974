// vandrel-master: a stand-in for the master server "ROR Ededir" and its game servers.
#include "platform/posix/PollLoop.h"
#include "tools/common/Lab.h"
#include "tools/master/MasterServer.h"
#include "tools/master/ProbeResponder.h"
#include "tools/master/ServerFile.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <unistd.h>

using namespace vandrel;
using namespace vandrel::lab;

namespace {

// Printed exactly as it stands. The defaults and limits in it are written by hand, so a change to
// MasterOptions, Config or parse() has to be repeated here.
const char* const kHelp = R"(usage: vandrel-master [options]

A stand-in master server for Vandrel. It answers "?V" (version), "?G" (one 'L'
record per server, then 'E'), "?K" (keep-alive) and takes "?X<ip>" (invite),
each request a line ending CR LF. It also answers the five-byte UDP probe for
every listed server, from that server's address and the probe port, after the
server's delay. Every event is printed on stdout, one line each; the set-up
ends with the line "ready".

  --listen ADDR:PORT   where the master listens (default 127.0.0.1:10003);
                       port 0 lets the system choose, printed as "listening"
  --servers FILE       the servers to list (format below)
  --reread             read the --servers files again for every listing, so that
                       they can change between two; the probes are answered for
                       the addresses of the first reading
  --count N            add N synthetic servers on 127.0.1.1, 127.0.1.2, ...
                       with probe delays of 0 to 5 ms
  --probe-port N       UDP port the game servers answer from (default 10003);
                       0 lets the system choose, printed as "probe-port"
  --version-reply XYZ  the three characters of the version reply (default 076)
  --chunk N|random     cut every reply into chunks of N bytes (random: 1 to 64)
  --chunk-gap MS       pause between two chunks (default 1)
  --seed N             seed of the random chunk sizes (default: a new one,
                       printed as "seed")
  --delay MS           send each reply MS after its request
  --close-after MS     close each connection MS after it was accepted
  --close-after-list   close each connection once its first listing is sent
  --cut-listing N      send only the first N records of a listing, without its
                       end, then close the connection
  --listing-file FILE  answer "?G" with the bytes of FILE as they are, instead
                       of the servers' records (for masters that send junk)
  --refuse             do not listen, so that connections are refused
  --ignore             listen, but never accept or answer
  --help               this text

Server file: one server per line, seven fields separated by tabs:
  address  hostname  map  type  players  maximum  delay
address is dotted IPv4 (on Linux all of 127.0.0.0/8 is local), hostname may
hold colour codes (^1Red) and code page 1251 bytes, type is the game-type code
character (0 DM, 2 TDM, 3 CTF, 4 RAIL, 6 PRAC, 7 DOM, anything else unknown),
players and maximum are one character each, delay is the probe answer delay in
milliseconds or "none" for a silent server. Empty lines and lines starting
with # are skipped. See tools/master/sample-servers.txt.
)";

// What the command line asks for. The master part is handed to MasterServer as it is; main() uses
// the rest to build the server list, start the probes and settle the seed.
struct Config {
    MasterOptions master;
    std::vector<std::string> serverFiles;
    uint32_t count = 0;
    uint16_t probePort = 10003;
    // Tells an explicit "--seed 1" from the default seed, which is also 1.
    bool seedGiven = false;
    // Only a wish at this point: main() turns it into the function in MasterOptions, which needs
    // the finished Config.
    bool reread = false;
};

// A type of its own, so that main() can point to --help and exit with 2, where a bad server file
// gives 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Binary mode and the iterator pair keep every byte, NULs and line ends included, as
// --listing-file promises.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t number(const std::string& option, const std::string& value, uint32_t max) {
    auto n = parseNumber(value, max);
    if (!n) throw UsageError(option + " needs a number up to " + std::to_string(max));
    return *n;
}

// Starts from the defaults and lets each argument change them through two tables, one for options
// with a value and one for bare flags. A repeated --servers adds a file, while "--delay 5 --delay
// 9" leaves 9. The lambdas refer to locals of this function, so the tables must not outlive it.
Config parse(int argc, char** argv) {
    Config c;
    c.master.listen = *parseEndpoint("127.0.0.1:10003");
    // Kept apart from the mode until all arguments are read, so that giving both is noticed in
    // either order.
    bool refuse = false, ignore = false;
    const std::map<std::string, std::function<void(const std::string&)>> valued = {
        {"--listen",
         [&](const std::string& v) {
             auto e = parseEndpoint(v);
             if (!e) throw UsageError("--listen needs ADDR:PORT with a dotted IPv4 address");
             c.master.listen = *e;
         }},
        {"--servers", [&](const std::string& v) { c.serverFiles.push_back(v); }},
        {"--count", [&](const std::string& v) { c.count = number("--count", v, 60000); }},
        {"--probe-port",
         [&](const std::string& v) { c.probePort = uint16_t(number("--probe-port", v, 65535)); }},
        {"--version-reply",
         [&](const std::string& v) {
             // size() counts bytes, so a character that takes two bytes in UTF-8 counts as two.
             if (v.size() != 3) throw UsageError("--version-reply needs three characters");
             c.master.version = v;
         }},
        {"--chunk",
         [&](const std::string& v) {
             if (v == "random")
                 c.master.randomChunks = true;
             else if ((c.master.chunk = number("--chunk", v, 1 << 20)) == 0)
                 throw UsageError("--chunk needs a size of at least 1 or random");
         }},
        {"--chunk-gap",
         [&](const std::string& v) { c.master.chunkGapMs = number("--chunk-gap", v, 60000); }},
        {"--seed",
         [&](const std::string& v) {
             c.master.seed = number("--seed", v, UINT32_MAX);
             c.seedGiven = true;
         }},
        {"--delay", [&](const std::string& v) { c.master.delayMs = number("--delay", v, 600000); }},
        {"--cut-listing",
         [&](const std::string& v) {
             c.master.cutListingAfter = number("--cut-listing", v, 60000);
         }},
        {"--listing-file", [&](const std::string& v) { c.master.listingBytes = readFile(v); }},
        {"--close-after",
         [&](const std::string& v) {
             // The limit is one day: 24 * 60 * 60 * 1000 ms.
             c.master.closeAfterMs = number("--close-after", v, 86400000);
         }},
    };
    const std::map<std::string, std::function<void()>> flags = {
        {"--close-after-list", [&] { c.master.closeAfterList = true; }},
        {"--reread", [&] { c.reread = true; }},
        {"--refuse", [&] { refuse = true; }},
        {"--ignore", [&] { ignore = true; }},
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--servers=a=b.txt" gives the option "--servers" and
        // the value "a=b.txt". The value must be taken before arg is shortened.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // A flag with a value, such as "--refuse=1", fails this test, is not among the valued
        // options either, and ends as an unknown option.
        if (auto f = flags.find(arg); f != flags.end() && !inlineValue) {
            f->second();
        } else if (auto v = valued.find(arg); v != valued.end()) {
            if (!inlineValue) {
                if (i + 1 >= argc) throw UsageError(arg + " needs a value");
                // Takes the next argument whatever it looks like, so "--servers --refuse" names a
                // file called "--refuse". Advancing i keeps the loop from reading the value as an
                // option.
                value = argv[++i];
            }
            v->second(value);
        } else {
            throw UsageError("unknown option " + std::string(argv[i]));
        }
    }
    if (refuse && ignore) throw UsageError("--refuse and --ignore exclude each other");
    if (refuse) c.master.mode = MasterOptions::Mode::Refuse;
    if (ignore) c.master.mode = MasterOptions::Mode::Ignore;
    return c;
}

} // namespace

int main(int argc, char** argv) {
    // Looked for before parsing, so the help appears even beside wrong options or where another
    // option expects its value.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    Config config;
    std::vector<GameServer> servers;
    // Puts the files' servers first, in the order of the options, and the synthetic ones after
    // them. It reads config by reference, so it sees what parse() stores later, and config must
    // live as long as the master that may call it for each listing.
    const auto readServers = [&config] {
        std::vector<GameServer> read;
        for (const std::string& file : config.serverFiles) {
            auto more = readServerFile(file);
            read.insert(read.end(), more.begin(), more.end());
        }
        auto synthetic = syntheticServers(config.count);
        read.insert(read.end(), synthetic.begin(), synthetic.end());
        return read;
    };
    try {
        config = parse(argc, argv);
        servers = readServers();
    } catch (const UsageError& e) {
        std::fprintf(stderr, "vandrel-master: %s (see --help)\n", e.what());
        return 2;
    } catch (const ServerFileError& e) {
        std::fprintf(stderr, "vandrel-master: %s\n", e.what());
        return 1;
    }
    // Has to precede the construction of master, which gets its own copy of the options; the same
    // holds for the seed below.
    if (config.reread) config.master.reread = readServers;
    if (config.master.randomChunks && !config.seedGiven) {
        config.master.seed = std::random_device{}();
        // Printed so that a run can be repeated by passing the number to --seed.
        say("seed " + std::to_string(config.master.seed));
    }

    // Each server address and each client takes a descriptor, so the limit is raised before
    // sockets are opened.
    raiseDescriptorLimit();
    // Declared before probes and master, which keep references to it. Locals are destroyed in
    // reverse order, so the loop is still there when the master's destructor unwatches its
    // sockets.
    PollLoop loop;
    ProbeResponder probes(loop);
    MasterServer master(loop, config.master, servers);
    try {
        say("servers " + std::to_string(servers.size()));
        // The probe sockets are bound before the master listens, so a client that has a listing
        // can probe its servers at once.
        say("probe-port " + std::to_string(probes.start(servers, config.probePort)));
        sockaddr_in address = master.start();
        switch (config.master.mode) {
        case MasterOptions::Mode::Serve:
            say("listening " + endpoint(address));
            break;
        case MasterOptions::Mode::Refuse:
            say("refusing " + endpoint(address));
            break;
        case MasterOptions::Mode::Ignore:
            say("ignoring " + endpoint(address));
            break;
        }
    } catch (const std::runtime_error& e) {
        // Reached when an address cannot be bound or listened on; "ready" is then not printed.
        std::fprintf(stderr, "vandrel-master: %s\n", e.what());
        return 1;
    }
    say("ready");
    // Nothing in this loop leaves it, so the process normally ends by a signal. Without pause(), a
    // loop with nothing to wait for would spin; after a handled signal it is simply tried again.
    for (;;)
        if (loop.runOnce(-1) < 0) pause(); // refusing with no servers: nothing to do but stay
}
