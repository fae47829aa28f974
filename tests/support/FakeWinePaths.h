#pragma once
// Wine's drive mapping, answering when the test says so.
#include "platform/ports/WinePaths.h"
#include <string>
#include <utility>
#include <vector>

namespace vandrel::test {

// C:\ is `c` under the given folder and Z:\ is the root; other drives are not mapped.
struct FakeWinePaths : WinePathsPort {
    void unixPath(const std::string& path, Answer answer) override {
        asked.push_back(path);
        waiting.emplace_back(path, std::move(answer));
    }
    // Answers what has been asked so far, in order.
    void answer() {
        for (auto& [path, answer] : std::exchange(waiting, {}))
            answer(map(path));
    }
    std::optional<std::string> map(const std::string& path) const {
        std::string mapped;
        if ((path[0] == 'C' || path[0] == 'c') && !drive.empty())
            mapped = drive + "/";
        else if (path[0] == 'Z' || path[0] == 'z')
            mapped = "/";
        else
            return std::nullopt;
        for (char c : path.substr(3))
            mapped += c == '\\' ? '/' : c;
        return mapped;
    }

    std::string drive;
    std::vector<std::string> asked;
    std::vector<std::pair<std::string, Answer>> waiting;
};

} // namespace vandrel::test
