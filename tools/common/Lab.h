#pragma once
// Small helpers shared by the lab tools: event lines, option values, addresses.
#include "core/Cp1251.h"
#include <arpa/inet.h>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/resource.h>

namespace vandrel::lab {

// One event line on stdout, flushed at once so a watching test or user sees it in time.
inline void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Protocol bytes for a terminal: CP1251 shown as UTF-8, control bytes as \xHH.
inline std::string printable(const std::string& bytes) {
    std::string shown;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        } else {
            shown += char(c);
        }
    }
    return cp1251ToUtf8(shown);
}

inline std::optional<uint32_t> parseNumber(const std::string& text, uint32_t max) {
    uint32_t value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || err != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

inline std::optional<sockaddr_in> ipv4(const std::string& dotted, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, dotted.c_str(), &a.sin_addr) != 1) return std::nullopt;
    return a;
}

// "ADDR:PORT" with a dotted IPv4 address; port 0 lets the OS choose.
inline std::optional<sockaddr_in> parseEndpoint(const std::string& text) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    auto port = parseNumber(text.substr(colon + 1), 65535);
    if (!port) return std::nullopt;
    return ipv4(text.substr(0, colon), uint16_t(*port));
}

inline std::string endpoint(const sockaddr_in& a) {
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(a.sin_port));
}

inline sockaddr* sa(sockaddr_in& a) {
    return reinterpret_cast<sockaddr*>(&a);
}

// Many game servers mean many sockets: take all the descriptors the system allows.
inline void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace vandrel::lab
