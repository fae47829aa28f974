#pragma once
#include <cstdint>
#include <string>

namespace vandrel {

// One game server as the master announced it. Texts are CP1251 bytes.
struct Server {
    std::string ip;
    std::string map;
    std::string type;
    std::string load; // players char, '/', maximum char
    std::string hostname;
    int32_t ping = -1; // -1 until measured

    bool operator==(const Server&) const = default;
};

void swapServs(Server& a, Server& b);

// What the load says: the players (the code of its first character minus that of "0", 0 for
// an empty load), no players (a first character "0"), or as many players as places (full; an
// empty server is never full).
int32_t playerCount(const Server& serv);
bool noPlayers(const Server& serv);
bool full(const Server& serv);

// Four groups of one to three decimal digits, each 0 to 255, separated by single dots.
bool isDottedIPv4(const std::string& text);

// Game-type code character of the master's record -> `type` text.
std::string typeFromCode(char code);

} // namespace vandrel
