#pragma once
// The text of the settings value "Favourites": one entry per favourite, in their order, each
// ended by ";":
//   ADDRESS:PORT SECONDS NAME;
// ADDRESS dotted IPv4, PORT 1 to 65535, SECONDS when a listing last showed it (since 1970,
// UTC; 0 for never), NAME its hostname then, colour codes included, with "%", ";" and the
// control bytes written as "%" and two hex digits. An entry that cannot be read (an address
// that is not dotted IPv4 among them) is left out.
#include "core/Favourites.h"
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

std::string formatFavourites(const std::vector<Favourite>& favourites);
std::vector<Favourite> parseFavourites(std::string_view text);

} // namespace vandrel
