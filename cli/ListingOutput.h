#pragma once
// The listing as the user reads it: an aligned table, JSON or CSV, in UTF-8.
#include "cli/CommandLine.h"
#include "cli/ListingQuery.h"
#include <string>

namespace vandrel {

std::string formatListing(const ListingResult& result, const ListingOptions& options);

} // namespace vandrel
