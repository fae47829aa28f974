#pragma once
#include "cli/CommandLine.h"

namespace vandrel {

// vandrel --list: runs the query, prints the listing on stdout and what went wrong on stderr;
// returns the exit status.
int listCommand(const ListingOptions& options);

} // namespace vandrel
