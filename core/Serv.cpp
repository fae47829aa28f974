#include "core/Serv.h"
#include <utility>

namespace vandrel {

void swapServs(Server& a, Server& b) {
    if (&a == &b) return;
    Server t = std::move(a);
    a = std::move(b);
    b = std::move(t);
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
        return std::string(1, code);
    }
}

} // namespace vandrel
