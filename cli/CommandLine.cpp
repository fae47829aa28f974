/*
 * Turns the argument list into one Command, or into a Bad one that carries the message for the
 * user. The parser walks the arguments once, storing values and raising flags, and decides the
 * mode only after the last argument, so options may come in any order. The first error ends the
 * walk. Rules that depend on the mode, such as options that need --list, are therefore tested at
 * the end, from what the walk remembered.
 */
#include "cli/CommandLine.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace vandrel {

namespace {

// The name must be lower case, because hiddenTypes() lowers the user's text before comparing.
struct TypeBit {
    std::string_view name;
    uint8_t bit;
};
constexpr std::array<TypeBit, 6> kHideable{
    {{"dm", 1}, {"tdm", 2}, {"ctf", 4}, {"rail", 8}, {"prac", 16}, {"dom", 32}}};

std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// ORs the bits of a comma-separated list, so "DM,ctf" gives 1 | 4 = 5 and a repeated name changes
// nothing. One unknown name refuses the whole list, and so does an empty one, as in "", "dm," or
// "dm,,tdm".
std::optional<uint8_t> hiddenTypes(const std::string& list) {
    uint8_t mask = 0;
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(',', from);
        // Without a further comma the count is huge, and substr cuts it to the end of the text.
        const std::string name = lower(list.substr(from, comma - from));
        const auto it = std::find_if(kHideable.begin(), kHideable.end(),
                                     [&](const TypeBit& t) { return t.name == name; });
        if (it == kHideable.end()) return std::nullopt;
        mask |= it->bit;
        if (comma == std::string::npos) return mask;
        from = comma + 1;
    }
}

// Seconds, whole or with a fraction, from a millisecond up to a day.
std::optional<uint32_t> milliseconds(const std::string& text) {
    // Digits first: no sign, no words such as "inf".
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        return std::nullopt;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // A lone "." converts nothing and leaves end at the start, so it fails here like trailing text
    // does. An overflowing number becomes infinity and fails the range.
    if (*end != '\0' || !(seconds >= 0.001 && seconds <= 86400)) return std::nullopt;
    // Adding 0.5 rounds to the nearest millisecond: 0.0016 gives 2.1, cut to 2. The upper limit
    // gives 86400000, which fits.
    return uint32_t(seconds * 1000 + 0.5);
}

class Parser {
  public:
    Parser(const std::vector<std::string>& args, bool qtTakesRest)
        : args_(args), qtTakesRest_(qtTakesRest) {}

    Command run() {
        // one() may advance i_ itself when it takes the following argument as a value.
        for (i_ = 0; i_ < args_.size() && c_.kind != Command::Kind::Bad; ++i_)
            one(args_[i_]);
        if (c_.kind == Command::Kind::Bad) return c_;
        // Help wins over version, and version over the listing. Neither of the first two runs the
        // mode checks, so "--help --sort map" still shows the help.
        if (help_)
            c_.kind = Command::Kind::Help;
        else if (version_)
            c_.kind = Command::Kind::Version;
        else if (list_)
            c_.kind = Command::Kind::List;
        else
            check();
        // Qt's arguments make sense only with a window, but --list may come after them, so they
        // can be refused only now.
        if (c_.kind == Command::Kind::List && !qtOnly_.empty())
            bad("unknown argument '" + qtOnly_.front() + "'");
        // Tests the kind again, so an error set just above is kept.
        if (c_.kind == Command::Kind::List && c_.listing.reverse && !c_.listing.sortColumn)
            bad("--reverse needs --sort");
        return c_;
    }

  private:
    void one(const std::string& arg) {
        if (arg == "--help" || arg == "-h") return void(help_ = true);
        if (arg.rfind("--", 0) != 0) {
            if (qtTakesRest_) return qtOnly_.push_back(arg);
            return bad("unknown argument '" + arg + "'");
        }
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        // Keeps "--master=" (an empty value) apart from "--master" (no value yet, look at the next
        // argument).
        const std::optional<std::string> inlineValue =
            eq == std::string::npos ? std::nullopt : std::optional(arg.substr(eq + 1));
        if (name == "--version" || name == "--list" || name == "--reverse" || name == "--codes") {
            if (inlineValue) return bad(name + " takes no value");
            if (name == "--version") version_ = true;
            if (name == "--list") list_ = true;
            if (name == "--reverse") c_.listing.reverse = listOnly(name);
            if (name == "--codes") c_.listing.codes = listOnly(name);
            return;
        }
        if (name != "--master" && name != "--format" && name != "--sort" && name != "--hide" &&
            name != "--timeout")
            return bad("unknown option '" + arg + "'");
        std::string value;
        if (inlineValue) {
            // The next argument serves as the value unless it starts with "--"; such a value has
            // to be written as --name=value. A single dash is accepted, so "--timeout -5" reaches
            // the range check.
            value = *inlineValue;
        } else if (i_ + 1 < args_.size() && args_[i_ + 1].rfind("--", 0) != 0) {
            value = args_[++i_];
        } else {
            return bad(name + " needs a value");
        }
        valued(name, value);
    }

    // A repeated option replaces the earlier value: "--hide DM --hide TDM" hides TDM alone.
    void valued(const std::string& name, const std::string& value) {
        ListingOptions& l = c_.listing;
        if (name == "--master") {
            if (value.empty()) return bad("--master needs a host name");
            l.masterHost = value;
            return;
        }
        // --master has returned by now, since it works for the window too; the rest belong to the
        // listing.
        listOnly(name);
        if (name == "--format") {
            if (value == "table")
                l.format = ListFormat::Table;
            else if (value == "json")
                l.format = ListFormat::Json;
            else if (value == "csv")
                l.format = ListFormat::Csv;
            else
                bad("--format takes table, json or csv, not '" + value + "'");
        } else if (name == "--sort") {
            l.sortColumn = columnNamed(lower(value));
            if (!l.sortColumn)
                bad("--sort takes hostname, map, type, load, ip or ping, not '" + value + "'");
        } else if (name == "--hide") {
            const auto mask = hiddenTypes(value);
            if (!mask)
                bad("--hide takes game types from DM,TDM,CTF,RAIL,PRAC,DOM, not '" + value + "'");
            else
                l.hideMask = *mask;
        } else if (name == "--timeout") {
            const auto ms = milliseconds(value);
            if (!ms)
                bad("--timeout takes seconds from 0.001 to 86400, not '" + value + "'");
            else
                l.timeoutMs = *ms;
        }
    }

    // The listing's own options are remembered and checked once the mode is known.
    bool listOnly(const std::string& name) {
        // Keeps the first name only, which is the one check() reports.
        if (listOption_.empty()) listOption_ = name;
        return true;
    }

    // Called for the window case alone, once the other modes are ruled out.
    void check() {
        if (!listOption_.empty()) bad(listOption_ + " works with --list only");
    }

    void bad(const std::string& why) {
        c_.kind = Command::Kind::Bad;
        c_.error = why;
    }

    // A reference, so the caller's vector must outlive the parser.
    const std::vector<std::string>& args_;
    const bool qtTakesRest_;
    size_t i_ = 0;
    Command c_;
    bool help_ = false, version_ = false, list_ = false;
    std::string listOption_;
    std::vector<std::string> qtOnly_;
};

} // namespace

// Each call needs a new Parser, as run() does not reset flags or results.
Command parseCommandLine(const std::vector<std::string>& args, bool qtTakesRest) {
    return Parser(args, qtTakesRest).run();
}

std::string usageText() {
    return "Usage: vandrel [--master HOST]\n"
           "       vandrel --list [--master HOST] [--format table|json|csv] [--sort COLUMN]\n"
           "              [--reverse] [--hide TYPES] [--codes] [--timeout SECONDS]\n";
}

std::string helpText() {
    return usageText() + std::string(R"(
A server browser for Need For Kill. Without --list it opens its window.

  --master HOST      ask the master server on HOST (default )") +
           kMasterHost + R"()
  --list             print the servers with their pings instead of opening the
                     window; needs no display, reads and writes no settings
  --format FORMAT    table (aligned for a terminal, the default), json (one
                     array of objects) or csv (RFC 4180, header line
                     hostname,map,type,load,ip,ping); all UTF-8
  --sort COLUMN      hostname, map, type, load, ip or ping, sorted as a click
                     on that column of the window sorts
  --reverse          the other direction
  --hide TYPES       leave out these game types, e.g. DM,TDM (also CTF, RAIL,
                     PRAC, DOM)
  --codes            hostnames with their colour codes, as received
  --timeout SECONDS  end the whole run after this long (default 10); pings are
                     waited for 3 seconds after the end of the listing
  -h, --help         show this text
  --version          show the version

Exit status of --list: 0 the listing is complete (servers that did not answer
have no ping); 1 the master could not be reached or closed before the end of
the listing; 2 bad usage; 3 the timeout ended the run first (what arrived is
printed). The window takes Qt's own options (-platform NAME, -display NAME, ...).
)";
}

} // namespace vandrel
