// The server log's file through the Windows API.
#include "settings/LogFile.h"
#include "TempFolder.h"

namespace vandrel::test {
namespace {

using LogFiles = TempFolder;

TEST_F(LogFiles, AppendsAndNeverTruncates) {
    const std::string path = (dir / "vd_log.txt").string();
    write(path, "old\r\n");
    LogFile log;
    std::string why;
    ASSERT_TRUE(log.open(path, why)) << why;
    // The size starts at what the file already holds, the five bytes of "old" and its line end.
    EXPECT_EQ(log.size(), 5u);
    EXPECT_TRUE(log.append("one\r\n"));
    // Another writer's line, then ours: each lands at the end.
    {
        LogFile other;
        ASSERT_TRUE(other.open(path, why)) << why;
        EXPECT_TRUE(other.append("two\r\n"));
    }
    EXPECT_TRUE(log.append("three\r\n"));
    // The size covers the other writer's line too: 5 + 5 + 5 + 7 = 22 bytes.
    EXPECT_EQ(log.size(), 22u);
    log.close();
    EXPECT_EQ(read(path), "old\r\none\r\ntwo\r\nthree\r\n");
}

TEST_F(LogFiles, OnlyARegularFileIsALog) {
    std::filesystem::create_directory(dir / "vd_log.txt");
    LogFile log;
    std::string why;
    EXPECT_FALSE(log.open((dir / "vd_log.txt").string(), why));
    EXPECT_EQ(why, "it is not a regular file");
    EXPECT_FALSE(log.isOpen());
    // The device can be opened by name, but it is no more a log than a folder is.
    EXPECT_FALSE(log.open((dir / "NUL").string(), why));
    EXPECT_FALSE(log.open((dir / "missing" / "vd_log.txt").string(), why));
    EXPECT_FALSE(why.empty());
}

TEST_F(LogFiles, AFullLogBecomesTheOlderOne) {
    const std::string path = (dir / "vd_log.txt").string();
    const std::string older = path + ".1";
    // An older log is already there, so the move below has to replace it.
    write(older, "oldest");
    LogFile log;
    std::string why;
    ASSERT_TRUE(log.open(path, why));
    ASSERT_TRUE(log.append("full"));
    EXPECT_TRUE(log.atItsName(path));
    // Others may move it while it is open.
    ASSERT_TRUE(makeOlderLog(path, older, why)) << why;
    // The open log now belongs to the file under the older name, and nothing stands at its own
    // path any more.
    EXPECT_FALSE(log.atItsName(path));
    log.close();
    EXPECT_EQ(read(older), "full");
    // A folder under the older name cannot be replaced, so this move is refused with a reason.
    std::filesystem::create_directory(dir / "other.1");
    write(dir / "other", "x");
    EXPECT_FALSE(makeOlderLog((dir / "other").string(), (dir / "other.1").string(), why));
    EXPECT_EQ(why, "it is not a regular file");
}

} // namespace
} // namespace vandrel::test
