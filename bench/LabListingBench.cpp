// Time of a full listing with all pings through the lab on loopback, by the network session
// alone (sockets, framer, record handling, ping matching; no window): from the list request to
// the last probe answer; beside it the whole headless query (connect, listing, pings, sorting
// and the table) of the same listing. Prints figures; needs bin/vandrel-master.
#include "bench/ListingLab.h"
#include "cli/ListingOutput.h"
#include "cli/ListingQuery.h"
#include <cstdio>
#include <filesystem>

using namespace vandrel;

namespace {

void printFigures(const char* what, size_t servers, std::vector<double> ms, int rounds) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) {
        std::printf("%5zu servers: %s: no complete round\n", servers, what);
        return;
    }
    std::printf("%5zu servers: %-22s min %6.1f ms  median %6.1f ms  max %6.1f ms"
                "  (%zu of %d rounds complete)\n",
                servers, what, ms.front(), bench::median(ms), ms.back(), ms.size(), rounds);
}

// vandrel --list --sort ping of the same listing, in this process, its table thrown away.
std::vector<double> queries(bench::LabMaster& lab, int rounds) {
    ListingOptions options;
    options.masterHost = "127.0.0.1";
    options.masterPort = lab.port;
    options.probePort = lab.probePort;
    options.sortColumn = Column::Ping;
    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
        const auto start = bench::Steady::now();
        const ListingResult result = ListingQuery(options, lab.loop).run();
        const std::string table = formatListing(result, options);
        const auto end = bench::Steady::now();
        const size_t answered = size_t(std::count_if(result.rows.begin(), result.rows.end(),
                                                     [](const Server& r) { return r.ping != -1; }));
        if (result.status == ListingResult::Complete && answered == lab.servers && !table.empty())
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        lab.loop.runUntil([] { return false; }, bench::pauseBetweenRounds(lab.servers));
    }
    return ms;
}

} // namespace

int main(int, char** argv) {
    if (!std::filesystem::exists(bench::labTool("vandrel-master"))) {
        std::fprintf(stderr, "%s: build vandrel-master first\n", argv[0]);
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it is made, into a pipe too
    const int rounds = 10;
    for (size_t servers : {256, 2000, 10000}) {
        bench::LabMaster lab(servers);
        if (!lab.ok()) continue;
        bench::progress("%zu servers: the listing with its pings, %d rounds", servers, rounds);
        printFigures("listing + all pings", servers, bench::bareListings(lab, rounds), rounds);
        bench::progress("%zu servers: the whole --list query, %d rounds", servers, rounds);
        printFigures("whole --list query", servers, queries(lab, rounds), rounds);
    }
}
