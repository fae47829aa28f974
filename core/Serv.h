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

// Game-type code character of the master's record -> `type` text.
std::string typeFromCode(char code);

} // namespace vandrel
