/*
 * Reads and checks the short texts of a server record (load, address, game-type code) and
 * exchanges whole records for the sort.
 */
#include "core/Serv.h"
#include <utility>

namespace vandrel {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

void swapServs(Server& a, Server& b) {
    if (&a == &b) return;
    Server t = std::move(a);
    a = std::move(b);
    b = std::move(t);
}

int32_t playerCount(const Server& serv) {
    // One character carries the count, so it runs on past '9': ':' gives 10. The cast keeps bytes
    // from 0x80 up positive.
    return serv.load.empty() ? 0 : int32_t(uint8_t(serv.load[0])) - '0';
}

bool noPlayers(const Server& serv) {
    return !serv.load.empty() && serv.load[0] == '0';
}

bool full(const Server& serv) {
    // "8/8" is full, "0/0" is not; the size check covers a load cut short.
    return !noPlayers(serv) && serv.load.size() >= 3 && serv.load[0] == serv.load[2];
}

bool isDottedIPv4(const std::string& text) {
    int groups = 0;
    size_t i = 0;
    while (true) {
        size_t digits = 0;
        int value = 0;
        // Stops after a fourth digit: enough to refuse the group, too few to overflow value.
        while (i < text.size() && isDigit(text[i]) && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0 || digits > 3 || value > 255) return false;
        ++groups;
        if (i == text.size()) return groups == 4;
        // A dot after the fourth group fails here; a trailing dot after an earlier one fails in
        // the next round, which finds no digits.
        if (text[i] != '.' || groups == 4) return false;
        ++i;
    }
}

std::string typeFromCode(char code) {
    switch (code) {
    case '0':
        return "DM";
    case '2':
        return "TDM";
    case '3':
        return "CTF";
    case '4':
        return "RAIL";
    case '6':
        return "PRAC";
    case '7':
        return "DOM";
    default:
        // A single character equals no name in the list's type filter, so such a server is not
        // hidden by type.
        return std::string(1, code);
    }
}

} // namespace vandrel
