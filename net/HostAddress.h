#pragma once
// The dotted IPv4 texts by which the master names its servers.
#include <cstdint>
#include <optional>
#include <string>

namespace vandrel {

// The address (in host order) of a text that the socket layer sends to: four decimal groups of
// 0 to 255, without sign, blank or leading zero. Nothing for any other text, so that two texts
// of one address never differ.
std::optional<uint32_t> dottedAddress(const std::string& text);
// The text of an address, as the socket layer names a sender.
std::string dottedText(uint32_t address);
// Whether a datagram to the address reaches one host, as a game server is: not the unspecified
// (0.0.0.0/8), multicast (224.0.0.0/4) or reserved (240.0.0.0/4, the broadcast
// 255.255.255.255 with them) ranges.
bool isUnicastHost(uint32_t address);

} // namespace vandrel
