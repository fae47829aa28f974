#pragma once
// The game servers that the stand-in master lists and answers probes for.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vandrel::lab {

struct GameServer {
    std::string address;  // dotted IPv4, on 127.0.0.0/8
    std::string hostname; // CP1251 bytes with colour codes
    std::string map;
    char type = '0';
    char players = '0';
    char maximum = '0';
    std::optional<uint32_t> delayMs; // probe answer delay; none: a silent server
};

struct ServerFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One server per line, seven fields separated by tabs:
//   address  hostname  map  type  players  maximum  delay
// type, players and maximum are one character each (as the record carries them), delay is
// milliseconds or "none". Empty lines and lines starting with # are skipped. The file is read
// as bytes (code page 1251). Throws ServerFileError naming the file and line.
std::vector<GameServer> readServerFile(const std::string& path);

// count servers on 127.0.1.1, 127.0.1.2, ... (skipping .0 and .255), delays 0 to 5 ms.
std::vector<GameServer> syntheticServers(uint32_t count);

// The master's 'L' message for a server, through its closing LF NUL.
std::string serverRecord(const GameServer& s);

} // namespace vandrel::lab
