// The saves and reads of settings/FileIo.h through the Windows API.
#include "TempFolder.h"
#include "settings/FileIo.h"
#include <windows.h>

namespace vandrel::test {
namespace {

using FileSaves = TempFolder;

// Ten seconds is what makes a left temporary stale.
void age(const std::filesystem::path& file, int seconds) {
    // The handle asks only for the right to change attributes, which is what setting a file's
    // times needs. OPEN_EXISTING makes a missing file an error instead of creating it.
    const HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    // A failed ASSERT leaves only this helper; the calling test runs on, already marked as failed.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The two 32-bit halves are joined so that the subtraction can borrow from the high one.
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    // A FILETIME counts steps of 100 ns, ten million to the second: 60 seconds take off
    // 600,000,000.
    t.QuadPart -= uint64_t(seconds) * 10'000'000;
    const FILETIME then{t.LowPart, t.HighPart};
    // Only the last write time moves; the null pointers leave the creation and access times as
    // they are.
    SetFileTime(h, nullptr, nullptr, &then);
    CloseHandle(h);
}

TEST_F(FileSaves, AReplacementIsWholeAndInBinary) {
    const auto file = dir / "test.js";
    // The length is given because the text holds a NUL, where a plain C string would end. The bare
    // \n, the \r\n and the 0x1A are bytes that Windows' text mode would change or stop at.
    const std::string first("line\nand\r\nmore\x1a\0end", 18);
    for (Replace how : {Replace::Published, Replace::Durable}) {
        ASSERT_TRUE(writeFileAtomically(file, first, how));
        EXPECT_EQ(read(file), first);
        ASSERT_TRUE(writeFileAtomically(file, "second", how));
        EXPECT_EQ(read(file), "second");
        // "second" is six bytes long, so a file exactly as long as the cap is still read.
        EXPECT_EQ(readFileCapped(file, 6), "second");
        ASSERT_TRUE(writeFileAtomically(
            file, [](const FileSink& sink) { sink("piece "), sink("by piece"); }, how));
        EXPECT_EQ(read(file), "piece by piece");
        EXPECT_EQ(names(), std::vector<std::string>{"test.js"}) << "no temporary is left";
        // With the file gone, the next way of replacing also starts by creating it, not by
        // replacing what the previous round left.
        std::filesystem::remove(file);
    }
}

TEST_F(FileSaves, OnlyARegularFileIsReplaced) {
    std::filesystem::create_directory(dir / "folder");
    std::string why;
    EXPECT_FALSE(writeFileAtomically(dir / "folder", "x", Replace::Published, &why));
    EXPECT_EQ(why, "cannot replace it: it is a folder");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    // A device's name is the device in any folder.
    EXPECT_FALSE(writeFileAtomically(dir / "NUL", "x", Replace::Published, &why));
    EXPECT_EQ(why, "cannot replace it: it is not a regular file");
    // The device gives no value at all, not an empty text as an empty file would.
    EXPECT_EQ(readFileCapped(dir / "NUL", 100), std::nullopt);
    EXPECT_EQ(readFileCapped(dir / "folder", 100), std::nullopt);
    // The refused writes left no temporary beside the folder.
    EXPECT_EQ(names(), std::vector<std::string>{"folder"});
}

TEST_F(FileSaves, ALinkIsNeitherFollowedNorReplaced) {
    write(dir / "target", "kept");
    if (!CreateSymbolicLinkW((dir / "link").c_str(), (dir / "target").c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "no symbolic links here: " << GetLastError();
    std::string why;
    const bool written = writeFileAtomically(dir / "link", "x", Replace::Published, &why);
    // This stands before the second skip, so it is checked on both kinds of system.
    EXPECT_EQ(read(dir / "target"), "kept") << "nothing is written through a link";
    // GetFileAttributesW describes the link itself, not its target. The test is skipped only if
    // the link looks plain and the write also succeeded; a refused write still has its reason
    // checked below.
    if (!(GetFileAttributesW((dir / "link").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) && written)
        GTEST_SKIP() << "this system shows its links as plain files, which are replaced";
    EXPECT_FALSE(written);
    EXPECT_EQ(why, "cannot replace it: it is a link, which is not followed");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
}

TEST_F(FileSaves, AFailedWriteLeavesTheOldFile) {
    const auto file = dir / "missing" / "test.js";
    std::string why;
    // The folder "missing" is never made, so the write fails at its first step, before there is
    // anything to replace.
    EXPECT_FALSE(writeFileAtomically(file, "x", Replace::Durable, &why));
    EXPECT_TRUE(why.starts_with("cannot create a file in its folder: ")) << why;
    write(dir / "test.js", "old");
    // Held open without sharing its deletion, the old file cannot be replaced.
    const HANDLE reader = CreateFileW((dir / "test.js").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(writeFileAtomically(dir / "test.js", "new", Replace::Published, &why));
    EXPECT_TRUE(why.starts_with("cannot replace it: ")) << why;
    // Closed before the test ends, as the open handle would also keep TearDown from deleting the
    // file.
    CloseHandle(reader);
    EXPECT_EQ(read(dir / "test.js"), "old");
    for (const std::string& name : names())
        EXPECT_FALSE(name.starts_with("test.js.tmp")) << "its temporary went: " << name;
}

TEST_F(FileSaves, OnlyStaleTemporariesOfTheFileAreRemoved) {
    const auto file = dir / "test.js";
    // Of these five, only the names ending in A and C are to go. B will be held open, D has five
    // characters after "tmp" where the others have six, and the last belongs to another file.
    for (const char* name : {"test.js.tmpAAAAAA", "test.js.tmpBBBBBB", "test.js.tmpCCCCCC",
                             "test.js.tmpDDDDD", "other.tmpEEEEEE"}) {
        write(dir / name, "left");
        // The ageing comes after the write, which would set the time to now again.
        age(dir / name, 60);
    }
    write(dir / "test.js.tmpFFFFFF", "young");
    // A folder stays even though its name fits the pattern.
    std::filesystem::create_directory(dir / "test.js.tmpGGGGGG");
    // One that a write still holds.
    const HANDLE held = CreateFileW((dir / "test.js.tmpBBBBBB").c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    removeStaleTemporaries(file);
    CloseHandle(held);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"other.tmpEEEEEE", "test.js.tmpBBBBBB", "test.js.tmpDDDDD",
                                        "test.js.tmpFFFFFF", "test.js.tmpGGGGGG"}));
}

TEST_F(FileSaves, ACappedReadAndTheComparisonOfTwoFiles) {
    write(dir / "a", "same bytes");
    write(dir / "b", "same bytes");
    write(dir / "c", "other byte");
    EXPECT_EQ(readFileCapped(dir / "a", 10), "same bytes");
    EXPECT_EQ(readFileCapped(dir / "a", 9), std::nullopt);
    EXPECT_EQ(readFileCapped(dir / "none", 9), std::nullopt);
    EXPECT_TRUE(sameContent(dir / "a", dir / "b"));
    // Both texts are ten bytes long, so the sizes cannot tell them apart; the bytes have to be
    // compared.
    EXPECT_FALSE(sameContent(dir / "a", dir / "c"));
    EXPECT_FALSE(sameContent(dir / "a", dir / "none"));
    ASSERT_TRUE(keepFileAs(dir / "a", dir / "a.bak"));
    // Were the new text written into the old file in place, a second name for the same data would
    // change with it.
    ASSERT_TRUE(writeFileAtomically(dir / "a", "new", Replace::Durable));
    EXPECT_EQ(read(dir / "a.bak"), "same bytes") << "the kept name holds the old file";
}

} // namespace
} // namespace vandrel::test
