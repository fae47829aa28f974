// The "Favourites" value: any text read without harm, what is kept stays within its bounds,
// and what is written reads back the same, one entry per favourite.
#include "settings/FavouritesValue.h"
#include <algorithm>
#include <cstdlib>
#include <string_view>

using namespace vandrel;

namespace {
void expect(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<Favourite> read = parseFavourites(text);
    const std::string written = formatFavourites(read);
    expect(std::count(written.begin(), written.end(), ';') == ptrdiff_t(read.size()));
    expect(std::none_of(written.begin(), written.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    expect(parseFavourites(written) == read);

    Favourites kept;
    kept.assign(read);
    expect(kept.all().size() <= Favourites::kMax);
    for (const Favourite& f : kept.all())
        expect(isDottedIPv4(f.address) && f.name.size() <= Favourites::kMaxName);
    return 0;
}
