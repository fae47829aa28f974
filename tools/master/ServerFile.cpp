/*
 * Builds the list of game servers, either from a tab-separated text file or by formula, and
 * formats one server as a listing record. parseLine checks a single line and throws
 * std::invalid_argument without a position; readServerFile catches that and adds path and line
 * number. The checks keep out bytes that would break the record's framing, so serverRecord can
 * join the fields as they are.
 */
#include "tools/master/ServerFile.h"
#include "tools/common/Lab.h"
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vandrel::lab {

namespace {

// Ten minutes. The error text in parseLine repeats the figure, so change both together.
constexpr uint32_t kMaxDelayMs = 600000;

// Empty fields are kept: "a\t\tb" gives "a", "" and "b", so a missing value does not shift the
// later ones.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

GameServer parseLine(const std::string& line) {
    std::vector<std::string> f = splitTabs(line);
    if (f.size() != 7)
        throw std::invalid_argument("expected 7 tab-separated fields, found " +
                                    std::to_string(f.size()));
    GameServer s;
    if (!ipv4(f[0], 0)) throw std::invalid_argument("bad address '" + f[0] + "'");
    s.address = f[0];
    // CR separates the fields of a record and NUL closes it. LF needs no test, since getline has
    // already split on it.
    for (const std::string& text : {f[1], f[2]})
        if (text.find_first_of(std::string("\r\0", 2)) != std::string::npos)
            throw std::invalid_argument("hostname and map may not hold CR or NUL");
    s.hostname = f[1];
    s.map = f[2];
    const char* names[] = {"type", "players", "maximum"};
    char* chars[] = {&s.type, &s.players, &s.maximum};
    for (int i = 0; i < 3; ++i) {
        // Fields 3 to 5 match names and chars by position. Each is one byte in the record, so "16"
        // is refused.
        const std::string& one = f[3 + i];
        if (one.size() != 1 || one[0] == '\r' || one[0] == '\0')
            throw std::invalid_argument(std::string(names[i]) + " must be one character, not '" +
                                        one + "'");
        *chars[i] = one[0];
    }
    // "none" leaves delayMs unset, which makes the server silent; "0" sets it to zero.
    if (f[6] != "none") {
        s.delayMs = parseNumber(f[6], kMaxDelayMs);
        if (!s.delayMs)
            throw std::invalid_argument("delay must be milliseconds (up to 600000) or none, not '" +
                                        f[6] + "'");
    }
    return s;
}

} // namespace

std::vector<GameServer> readServerFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ServerFileError(path + ": cannot read: " + std::strerror(errno));
    std::vector<GameServer> servers;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Binary mode keeps the CR of a CR LF line, which would otherwise end up in the delay
        // field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            servers.push_back(parseLine(line));
        } catch (const std::invalid_argument& e) {
            throw ServerFileError(path + ": line " + std::to_string(number) + ": " + e.what());
        }
    }
    // A normal end of file sets other flags; bad() is set only by a real read failure.
    if (in.bad()) throw ServerFileError(path + ": read error");
    return servers;
}

std::vector<GameServer> syntheticServers(uint32_t count) {
    const char* maps[] = {"dm2", "dm3", "dm6", "tourney4", "ctf1", "dom1"};
    const char types[] = {'0', '2', '3', '4', '6', '7'};
    std::vector<GameServer> servers;
    for (uint32_t i = 0; i < count; ++i) {
        GameServer s;
        s.address = "127.0." + std::to_string(1 + i / 254) + "." + std::to_string(1 + i % 254);
        s.hostname = "^" + std::to_string(1 + i % 7) + "Lab ^7server " + std::to_string(i + 1);
        s.map = maps[i % 6];
        s.type = types[i % 6];
        s.maximum = char('2' + i % 7);
        // Never above maximum: index 10 has maximum '5' and 10 % 6 = 4 players.
        s.players = char('0' + i % (s.maximum - '0' + 1));
        s.delayMs = (i * 7) % 6;
        servers.push_back(s);
    }
    return servers;
}

std::string serverRecord(const GameServer& s) {
    std::string r = "L" + s.address + "\r" + s.hostname + "\r" + s.map + "\r";
    r += {s.type, '\r', s.players, '\r', s.maximum, '\r', '\n', '\0'};
    return r;
}

} // namespace vandrel::lab
