#include "app/LocalPaths.h"

namespace vandrel {

bool isWindowsFormPath(const std::string& path) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return path.size() >= 3 && letter(path[0]) && path[1] == ':' && path[2] == '\\';
}

std::optional<std::string> LocalPaths::local(const std::string& path) {
#ifndef _WIN32
    if (isWindowsFormPath(path) && !mapped_.contains(path))
        mapped_.emplace(path, wine_.unixPath(path));
#endif
    return known(path);
}

std::optional<std::string> LocalPaths::known(const std::string& path) const {
#ifndef _WIN32
    if (isWindowsFormPath(path)) {
        const auto found = mapped_.find(path);
        return found == mapped_.end() ? std::nullopt : found->second;
    }
#endif
    return path;
}

} // namespace vandrel
