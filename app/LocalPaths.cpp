/*
 * Keeps one entry for each path that needs translation, from the question to its answer. mapping
 * creates the entry and asks, the answer fills it and runs the waiting calls, and known only
 * reads. Other paths are answered at once, without an entry.
 */
#include "app/LocalPaths.h"
#include <utility>

namespace vandrel {

namespace {

bool throughWine(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    return isWindowsFormPath(path);
#endif
}

} // namespace

bool isWindowsFormPath(const std::string& path) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return path.size() >= 3 && letter(path[0]) && path[1] == ':' && path[2] == '\\';
}

LocalPaths::Mapping LocalPaths::mapping(const std::string& path, std::function<void()> then) {
    if (!throughWine(path)) return Mapping::Known;
    // asked is true only for a new entry, so later calls add their callback without a second
    // request.
    auto [entry, asked] = mapped_.try_emplace(path);
    if (entry->second.answered) return entry->second.local ? Mapping::Known : Mapping::Unmapped;
    if (then) entry->second.waiting.push_back(std::move(then));
    if (asked)
        wine_.unixPath(path, [this, path](std::optional<std::string> local) {
            Entry& e = mapped_[path];
            e.answered = true;
            e.local = std::move(local);
            // The list is emptied before the calls run, so a call may use mapping or retry on this
            // path.
            for (const auto& call : std::exchange(e.waiting, {}))
                call();
        });
    return Mapping::Waiting;
}

std::optional<std::string> LocalPaths::known(const std::string& path) const {
    if (!throughWine(path)) return path;
    const auto found = mapped_.find(path);
    return found == mapped_.end() ? std::nullopt : found->second.local;
}

void LocalPaths::retry(const std::string& path) {
    const auto found = mapped_.find(path);
    // An entry still waiting stays, and its callbacks with it.
    if (found != mapped_.end() && found->second.answered && !found->second.local)
        mapped_.erase(found);
}

} // namespace vandrel
