// Time of a full listing with all pings through the lab on loopback, by the network session
// alone: from the list request to the last probe answer. Prints figures; needs
// bin/vandrel-master.
#include "bench/ListingLab.h"
#include <cstdio>
#include <filesystem>

using namespace vandrel;

int main(int, char** argv) {
    if (!std::filesystem::exists(bench::labTool("vandrel-master"))) {
        std::fprintf(stderr, "%s: build vandrel-master first\n", argv[0]);
        return 1;
    }
    for (size_t servers : {256, 2000, 10000}) {
        bench::LabMaster lab(servers);
        if (!lab.ok()) continue;
        std::vector<double> ms = bench::bareListings(lab, 10);
        std::sort(ms.begin(), ms.end());
        if (ms.empty()) {
            std::printf("%5zu servers: no complete round\n", servers);
            continue;
        }
        std::printf("%5zu servers: listing + all pings  min %.1f ms  median %.1f ms  max %.1f ms"
                    "  (%zu of 10 rounds complete)\n",
                    servers, ms.front(), bench::median(ms), ms.back(), ms.size());
    }
}
