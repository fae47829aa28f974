#include "settings/FileIo.h"
#include "FileSizeLimit.h"
#include "TempConfig.h"
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace vandrel;

namespace {
class FileIo : public vandrel::test::TempConfig {
  protected:
    // Does not descend into folders, so a folder counts as one entry whatever it holds.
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
    // The bound is inclusive, and a file above it gives nothing at all rather than its first 99
    // bytes.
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
    // Or given piece by piece.
    ASSERT_TRUE(writeFileAtomically(path, [](const FileSink& put) {
        put("new ");
        put("");
        put("pieces");
    }));
    EXPECT_EQ(readFile(path), "new pieces");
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
    // Given in pieces, of which the second passes the limit.
    ok = true;
    vandrel::test::withFileSizeLimit(64, [&] {
        ok = writeFileAtomically(path, [](const FileSink& put) {
            for (int i = 0; i < 100; ++i)
                put(std::string(40, 'n'));
        });
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileIo, FailedRenameKeepsWhatIsThere) {
    auto path = dir / "f";
    // The entry x keeps the folder from being empty, and a rename never replaces a folder that
    // holds something.
    std::filesystem::create_directories(path / "x");
    EXPECT_FALSE(writeFileAtomically(path, "new"));
    EXPECT_TRUE(std::filesystem::is_directory(path / "x"));
    EXPECT_EQ(entries(), 1u);
    EXPECT_FALSE(writeFileAtomically(dir / "no" / "folder", "new"));
}

// A rename onto the link's own name would put a plain file there and leave the old text in real,
// so the link has to be followed first.
TEST_F(FileIo, WriteThroughALinkKeepsTheLink) {
    std::ofstream(dir / "real") << "old";
    std::filesystem::create_symlink(dir / "real", dir / "link");
    ASSERT_TRUE(writeFileAtomically(dir / "link", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(readFile(dir / "real"), "new");
}
} // namespace

namespace {
// A temporary as mkstemp names it beside `file`, last written `age` seconds ago.
std::filesystem::path temporary(const std::filesystem::path& file, int age) {
    std::string name = file.string() + ".tmpXXXXXX";
    // mkstemp writes its six characters over the X's in place, so name holds the real path only
    // after this call.
    const int fd = ::mkstemp(name.data());
    EXPECT_GE(fd, 0);
    ::close(fd);
    // Access and modification time, both set back by the same age.
    const timespec when[2] = {{::time(nullptr) - age, 0}, {::time(nullptr) - age, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, name.c_str(), when, 0), 0);
    return name;
}

// A write through the name of a device, FIFO or link to one would have put a plain file in
// its place: it fails, and the node stays as it was.
TEST_F(FileIo, OnlyARegularFileIsReplaced) {
    const auto path = dir / "f";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to a FIFO", [&] { std::filesystem::create_symlink(dir / "fifo", path); }},
        {"a link in a loop", [&] { std::filesystem::create_symlink(path, path); }},
    };
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
        cases.emplace_back("a device", [&] {
            ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
        });
        cases.emplace_back("a link to a device",
                           [&] { std::filesystem::create_symlink(dir / "null", path); });
    }
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        make();
        const auto before = std::filesystem::symlink_status(path).type();
        const size_t count = entries();
        std::string why;
        EXPECT_FALSE(writeFileAtomically(path, "new", Replace::Durable, &why));
        EXPECT_EQ(why, "cannot replace it: it is not a regular file");
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
        EXPECT_EQ(entries(), count);
        std::filesystem::remove(path);
    }
    EXPECT_EQ(std::filesystem::status(dir / "fifo").type(), std::filesystem::file_type::fifo);
}

// A link another user put in a folder that others can write in would aim the save at any file
// of the user: it is followed only when it is the user's or the folder owner's, or when no one
// but the folder's owner can write there (only they or root made it). A refused save leaves
// the link, its target and the folder as they were.
TEST_F(FileIo, ALinkIsFollowedOnlyWhenItsOwnerMayAimIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "links of another owner need root";
    constexpr uid_t kOther = 12345;
    const uid_t me = ::geteuid();
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool followed;
    } cases[] = {
        {"another's link in a sticky folder for all", 01777, me, kOther, false},
        {"another's link in a folder for all", 0777, me, kOther, false},
        {"another's link in a folder of the group", 0775, me, kOther, false},
        {"the user's link in a sticky folder for all", 01777, me, me, true},
        {"the folder owner's link in a sticky folder for all", 01777, kOther, kOther, true},
        {"another's link in a folder of the user's own", 0755, me, kOther, true},
    };
    const auto victim = dir / "victim";
    const auto shared = dir / "shared";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(victim) << "old";
        std::filesystem::create_directory(shared);
        const auto link = shared / "test.js";
        std::filesystem::create_symlink(victim, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, gid_t(-1)), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        const auto stale = temporary(victim, 3600);

        std::string why;
        EXPECT_EQ(writeFileAtomically(link, "new", Replace::Published, &why), c.followed) << why;
        EXPECT_EQ(readFile(victim), c.followed ? "new" : "old");
        if (!c.followed) {
            EXPECT_EQ(why, "cannot replace it: it is another user's link in a folder others can "
                           "write in");
        }
        removeStaleTemporaries(link);
        EXPECT_EQ(std::filesystem::exists(stale), !c.followed);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
        std::filesystem::remove_all(shared);
        std::filesystem::remove(stale);
    }
    EXPECT_EQ(entries(), 1u); // the victim
}

// Each link on the way is asked: the user's own link to another's in a shared folder does
// not lead past the second.
TEST_F(FileIo, EveryLinkOfAChainIsAsked) {
    if (::geteuid() != 0) GTEST_SKIP() << "links of another owner need root";
    std::ofstream(dir / "victim") << "old";
    const auto shared = dir / "shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    std::filesystem::create_symlink(dir / "victim", shared / "planted");
    ASSERT_EQ(::lchown((shared / "planted").c_str(), 12345, gid_t(-1)), 0);
    std::filesystem::create_directory(dir / "mine");
    std::filesystem::create_symlink("../shared/planted", dir / "mine" / "test.js");
    EXPECT_FALSE(writeFileAtomically(dir / "mine" / "test.js", "new"));
    EXPECT_EQ(readFile(dir / "victim"), "old");
    // A relative link of the user's own in a shared folder leads where it says.
    std::filesystem::create_symlink("../victim", shared / "own");
    EXPECT_TRUE(writeFileAtomically(shared / "own", "new"));
    EXPECT_EQ(readFile(dir / "victim"), "new");
}

// Only what a killed write of this file left is removed: its own names, regular, unlocked and
// old. A write going on, here in another open of the file, holds its lock.
TEST_F(FileIo, StaleTemporariesOfTheFileGoAndNothingElse) {
    std::filesystem::create_directory(dir / "real");
    const auto file = dir / "real" / "test.js";
    std::ofstream(file) << "script";
    // The link lies outside the folder real, so the temporaries are found only if the link is
    // followed to the file's own folder.
    std::filesystem::create_symlink(file, dir / "test.js");
    const auto stale = temporary(file, 3600);
    const auto young = temporary(file, 0);
    const auto locked = temporary(file, 3600);
    const int lock = ::open(locked.c_str(), O_RDONLY);
    // The lock belongs to this one open of the file, so it also holds against another open within
    // the same process.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const auto other = temporary(dir / "real" / "other.js", 3600);
    const std::string near = file.string() + ".tmp";
    // One character too few, one too many, and six with a hyphen, which mkstemp does not use.
    for (const char* name : {"ABCDE", "ABCDEFG", "A-CDEF"})
        std::ofstream(near + name) << "not ours";
    // The folder, the FIFO and the link below fit the name pattern with six characters each, but
    // none of them is a regular file.
    std::filesystem::create_directory(near + "FOLDER");
    ASSERT_EQ(::mkfifo((near + "FIFO00").c_str(), 0600), 0);
    const auto outside = temporary(dir / "outside", 3600);
    // The target is an old regular file, so a check that follows the link would take it for a
    // leftover.
    std::filesystem::create_symlink(outside, near + "LINK00");
    const auto count = std::distance(std::filesystem::directory_iterator(dir / "real"), {});

    removeStaleTemporaries(dir / "test.js");
    EXPECT_FALSE(std::filesystem::exists(stale));
    // One entry fewer, and that is stale, means that all the others were kept.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), {}), count - 1);
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_EQ(readFile(file), "script");
    ::close(lock);
    // Closing the descriptor released the lock, so the file now counts as a leftover like the
    // first one.
    removeStaleTemporaries(file);
    EXPECT_FALSE(std::filesystem::exists(locked));
    EXPECT_TRUE(std::filesystem::exists(young));
    EXPECT_TRUE(std::filesystem::exists(other));
}

// The kept name is the old file itself, whatever its size; the write after it leaves the old
// file there alone.
TEST_F(FileIo, AFileIsKeptByASecondNameNotACopy) {
    const auto inode = [](const std::filesystem::path& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_ino;
    };
    std::ofstream(dir / "real") << "old";
    std::filesystem::create_symlink(dir / "real", dir / "link");
    for (const char* name : {"real", "link"}) {
        SCOPED_TRACE(name);
        const auto old = inode(dir / "real");
        ASSERT_TRUE(keepFileAs(dir / name, dir / "kept"));
        EXPECT_EQ(inode(dir / "kept"), old);
        ASSERT_TRUE(writeFileAtomically(dir / name, "new"));
        EXPECT_EQ(readFile(dir / "kept"), "old");
        EXPECT_EQ(readFile(dir / "real"), "new");
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
        std::filesystem::remove(dir / "kept");
        std::ofstream(dir / "real") << "old";
    }
    // What takes no second name (here a folder) is renamed.
    std::filesystem::create_directory(dir / "folder");
    ASSERT_TRUE(keepFileAs(dir / "folder", dir / "kept"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "kept"));
    EXPECT_FALSE(std::filesystem::exists(dir / "folder"));
    std::string why;
    EXPECT_FALSE(keepFileAs(dir / "missing", dir / "kept2", &why));
    EXPECT_EQ(why, std::strerror(ENOENT));
}

TEST_F(FileIo, SameContentComparesTheBytes) {
    std::ofstream(dir / "a") << "same";
    std::ofstream(dir / "b") << "same";
    // As long as the text in a, so only comparing the bytes tells them apart; d differs in length.
    std::ofstream(dir / "c") << "sane";
    std::ofstream(dir / "d") << "same!";
    EXPECT_TRUE(sameContent(dir / "a", dir / "b"));
    EXPECT_FALSE(sameContent(dir / "a", dir / "c"));
    EXPECT_FALSE(sameContent(dir / "a", dir / "d"));
    EXPECT_FALSE(sameContent(dir / "a", dir / "missing"));
    // A folder has no content to compare, so it does not even equal itself.
    EXPECT_FALSE(sameContent(dir, dir));
}
} // namespace
