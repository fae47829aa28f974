#include "settings/FileIo.h"
#include "FileSizeLimit.h"
#include "TempConfig.h"
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace vandrel;

namespace {
class FileIo : public vandrel::test::TempConfig {
  protected:
    size_t entries() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
            ++n;
        return n;
    }
};

TEST_F(FileIo, ReadStopsAtTheBound) {
    auto path = dir / "f";
    std::ofstream(path, std::ios::binary) << std::string(100, 'a');
    EXPECT_EQ(readFileCapped(path, 100), std::string(100, 'a'));
    EXPECT_EQ(readFileCapped(path, 99), std::nullopt);
    EXPECT_EQ(readFileCapped(dir / "missing", 100), std::nullopt);
    EXPECT_EQ(readFileCapped(dir, 100), std::nullopt);
    // A FIFO must not block the reader.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(readFileCapped(dir / "fifo", 100), std::nullopt);
}

TEST_F(FileIo, WriteReplacesTheFileWhole) {
    auto path = dir / "f";
    std::ofstream(path) << "old content that is longer";
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(entries(), 1u);
}

// A write that fails half-way (here the file size limit, which binds root as well) leaves the
// old file as it was and no temporary file behind.
TEST_F(FileIo, FailedWriteKeepsTheOldFile) {
    auto path = dir / "f";
    std::ofstream(path) << "old";
    bool ok = true;
    vandrel::test::withFileSizeLimit(
        64, [&] { ok = writeFileAtomically(path, std::string(4096, 'n')); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileIo, FailedRenameKeepsWhatIsThere) {
    auto path = dir / "f";
    std::filesystem::create_directories(path / "x");
    EXPECT_FALSE(writeFileAtomically(path, "new"));
    EXPECT_TRUE(std::filesystem::is_directory(path / "x"));
    EXPECT_EQ(entries(), 1u);
    EXPECT_FALSE(writeFileAtomically(dir / "no" / "folder", "new"));
}

TEST_F(FileIo, WriteThroughALinkKeepsTheLink) {
    std::ofstream(dir / "real") << "old";
    std::filesystem::create_symlink(dir / "real", dir / "link");
    ASSERT_TRUE(writeFileAtomically(dir / "link", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(readFile(dir / "real"), "new");
}
} // namespace
