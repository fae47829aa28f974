/*
 * Runs one listing on a poll loop of its own; rows go to stdout and the message to stderr.
 */
#include "cli/ListCommand.h"
#include "cli/ListingOutput.h"
#include "cli/ListingQuery.h"
#include <cstdio>

namespace vandrel {

int listCommand(const ListingOptions& options) {
    PollLoop loop;
    const ListingResult result = ListingQuery(options, loop).run();
    // A timed-out run still prints the servers that arrived.
    if (result.status != ListingResult::Failed) {
        const std::string text = formatListing(result, options);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    if (!result.message.empty()) std::fprintf(stderr, "vandrel: %s\n", result.message.c_str());
    // Flushing here lets a failed write still change the exit status.
    if (std::fflush(stdout) != 0) {
        std::perror("vandrel: stdout");
        return ListingResult::Failed;
    }
    return result.status;
}

} // namespace vandrel
