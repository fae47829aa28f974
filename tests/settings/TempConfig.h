/*
 * ScopedEnv remembers a variable's value when built and restores it when destroyed. The fixture
 * holds two as members, so restoring comes after TearDown has removed the folder. A derived SetUp
 * must call this one before using dir or the file helpers.
 */
#pragma once
// A fresh folder per test with XDG_CONFIG_HOME pointing at it; the environment comes back after.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace vandrel::test {

class ScopedEnv {
  public:
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { set(old_); }
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object, as a literal does.
    const char* name_;
    // Empty means the variable was unset, which differs from set to an empty string.
    std::optional<std::string> old_;
};

class TempConfig : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "vandrel-settings-XXXXXX";
        // mkdtemp overwrites the six X's in place, so pattern then holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        xdg.set(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path file() const { return dir / "Vandrel" / "settings.reg"; }

    void writeFile(const std::string& bytes) const {
        std::filesystem::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::string readFile() const { return readFile(file()); }

    std::filesystem::path dir;
    ScopedEnv xdg{"XDG_CONFIG_HOME"};
    ScopedEnv home{"HOME"};
};

} // namespace vandrel::test
