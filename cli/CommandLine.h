#pragma once
// What the command line asks for: the window, the headless listing, or a text about the program.
#include "core/Columns.h"
#include "net/Session.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vandrel {

enum class ListFormat { Table, Json, Csv };

// The headless listing: where to ask, how to print, how long to wait.
struct ListingOptions : SessionConfig {
    ListFormat format = ListFormat::Table;
    std::optional<Column> sortColumn; // sorted as a click on its header section sorts
    bool reverse = false;             // the other direction
    uint8_t hideMask = 0;             // filter mask bits of the hidden game types
    bool codes = false;               // hostnames with their colour codes, as received
    uint32_t timeoutMs = 10000;       // the whole run
    // After the end of the listing, for the last pings: an answer within 2 s still measures
    // below the window's ceiling of 999, and far servers answer a little later than that.
    uint32_t pingWaitMs = 3000;
};

struct Command {
    enum class Kind { Window, List, Help, Version, Bad };
    Kind kind = Kind::Window;
    ListingOptions listing; // masterHost also for the window
    std::string error;      // for Bad
};

// args without the program name. With qtTakesRest, arguments that do not start with "--"
// are left for Qt's own options (-platform NAME, -display NAME, ...) in the window's case;
// without it every argument must be one of ours.
Command parseCommandLine(const std::vector<std::string>& args, bool qtTakesRest);

// The one usage line, and the whole help text.
std::string usageText();
std::string helpText();

} // namespace vandrel
