/*
 * Gives each test a randomly named folder under the system's temporary path, and reads, writes and
 * lists files there. Test suites use the fixture under a name of their own; its helpers take full
 * paths, so tests build them from the shared folder path.
 */
#pragma once
// A fresh folder per test, removed after it, and small file helpers in Windows' terms.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace vandrel::test {

class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        dir = std::filesystem::temp_directory_path() /
              ("vandrel-win32-" + std::to_string(random()) + std::to_string(random()));
        // False for a folder that already exists, so a name clash fails the test instead of
        // sharing files.
        ASSERT_TRUE(std::filesystem::create_directories(dir));
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code, a file still held open does not make the cleanup throw.
        std::filesystem::remove_all(dir, ec);
    }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            found.push_back(entry.path().filename().string());
        // Directory order is unspecified, and tests compare whole lists.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::filesystem::path dir;
};

} // namespace vandrel::test
