#include "settings/WebScript.h"
#include "TempConfig.h"
#include "tests/support/LogFakes.h"
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {

const std::string kNoServers = "document.writeln('<br><b>No servers on ROR Ededir');\r\n";
const std::string kOff =
    "document.writeln('<br><font color=\"red\" size=\"2\">ROR Ededir is off</font><br>');\r\n";

struct RecordingNotice : WebScriptNoticePort {
    void showNotice(Kind kind, const std::string& path) override {
        EXPECT_EQ(kind, Kind::Unwritten);
        shown.push_back(path);
    }
    std::vector<std::string> shown; // the paths told
};

class WebScriptTest : public TempConfig {
  protected:
    void SetUp() override {
        TempConfig::SetUp();
        logsDir = dir.string() + "/";
    }
    std::filesystem::path script() const { return dir / "test.js"; }
    void redraw(const std::vector<std::pair<std::string, std::string>>& rows, int players) {
        web.begin(int(rows.size()), players);
        for (const auto& [name, map] : rows)
            web.row(name, map);
        web.end();
    }
    size_t entries() const {
        return size_t(std::distance(std::filesystem::directory_iterator(dir),
                                    std::filesystem::directory_iterator()));
    }

    std::string logsDir;
    FakeGate gate;
    RecordingNotice notice;
    WebScript web{{gate, logsDir, notice}};
};

TEST_F(WebScriptTest, TheThreeFormsByteForByte) {
    redraw({{"RedFox", "dm2"}, {"Blue", "^1ctf1"}, {"\xCF\xF0\xE8", "dm3"}}, 7);
    EXPECT_EQ(readFile(script()),
              "document.writeln('<center><b>3 servers / 7 players</center>"
              "<hr>');\r\n"
              "document.writeln('<left><b>RedFox | dm2</left><br>');\r\n"
              "document.writeln('<left><b>Blue | ^1ctf1</left><br>');\r\n"
              "document.writeln('<left><b>\xCF\xF0\xE8 | dm3</left><br>');\r\n");
    web.noServers();
    EXPECT_EQ(readFile(script()), kNoServers);
    web.writeWebScriptOff();
    EXPECT_EQ(readFile(script()), kOff);
    redraw({{"a", "b"}}, -16); // a load whose first character is below "0"
    EXPECT_EQ(readFile(script()), "document.writeln('<center><b>1 servers / -16 players</center>"
                                  "<hr>');\r\n"
                                  "document.writeln('<left><b>a | b</left><br>');\r\n");
    EXPECT_EQ(entries(), 1u);
    EXPECT_TRUE(notice.shown.empty());
}

// A listing redraws for every record: the script is written at once, then at most once a pace,
// and always once more with what the last redraw of the burst drew.
TEST_F(WebScriptTest, AListingsRedrawsAreWrittenAtThePaceEndingOnTheLast) {
    FakeOneShot pace;
    WebScript paced{{gate, logsDir, notice, &pace}};
    const auto draw = [&](int rows) {
        paced.begin(rows, rows);
        for (int i = 0; i < rows; ++i)
            paced.row("s" + std::to_string(i), "dm2");
        paced.end();
    };
    const auto header = [](int rows) {
        const std::string n = std::to_string(rows);
        return "document.writeln('<center><b>" + n + " servers / " + n + " players";
    };
    draw(1);
    EXPECT_EQ(readFile(script()).rfind(header(1), 0), 0u);
    EXPECT_EQ(pace.startedMs, WebScript::kPaceMs);
    for (int rows = 2; rows <= 40; ++rows)
        draw(rows);
    EXPECT_EQ(readFile(script()).rfind(header(1), 0), 0u); // nothing written meanwhile
    pace.fire();
    EXPECT_EQ(readFile(script()).rfind(header(40), 0), 0u); // exactly the last redraw
    EXPECT_TRUE(pace.active());                             // the pace goes on after a write
    pace.fire();                                            // nothing new: nothing written
    EXPECT_FALSE(pace.active());

    // A failed connect is written at once; the close writes what waits.
    draw(3);
    draw(4);
    paced.writeWebScriptOff();
    EXPECT_EQ(readFile(script()), kOff);
    pace.fire();
    EXPECT_EQ(readFile(script()), kOff);
    draw(5);
    draw(6);
    paced.flush();
    EXPECT_EQ(readFile(script()).rfind(header(6), 0), 0u);

    // "Save logs" unticked before the pace ends: the file stays as it is.
    draw(7);
    gate.ticked = false;
    pace.fire();
    EXPECT_EQ(readFile(script()).rfind(header(6), 0), 0u);
}

// A redraw gives only the rows after those it keeps; each line is made at the write, the
// escapes of a long name making it far longer than its texts.
TEST_F(WebScriptTest, KeptRowsAndNewOnesAreWrittenAsGiven) {
    const auto line = [](const std::string& name, const std::string& map) {
        return "document.writeln('<left><b>" + webScriptText(name) + " | " + webScriptText(map) +
               "</left><br>');\r\n";
    };
    const auto header = [](int rows, int players) {
        return "document.writeln('<center><b>" + std::to_string(rows) + " servers / " +
               std::to_string(players) + " players</center><hr>');\r\n";
    };
    const std::string controls(70000, '\x01'); // a line of 280 KB, past a block of the write
    redraw({{"one", "dm2"}, {"two", "dm3"}, {"three", "dm6"}}, 3);
    web.begin(3, 4);
    web.keep(1);
    web.row(controls, "\x1B[2J");
    web.row("three", "dm6");
    web.end();
    EXPECT_EQ(readFile(script()),
              header(3, 4) + line("one", "dm2") + line(controls, "\x1B[2J") + line("three", "dm6"));
    web.begin(2, 2);
    web.keep(2);
    web.end();
    EXPECT_EQ(readFile(script()), header(2, 2) + line("one", "dm2") + line(controls, "\x1B[2J"));
}

TEST_F(WebScriptTest, TheFolderIsAPrefix) {
    logsDir = dir.string() + "/logs";
    web.noServers();
    EXPECT_EQ(readFile(dir / "logstest.js"), kNoServers);
}

TEST(WebScriptText, Escapes) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"RedFox", "RedFox"},
        {"it's", "it&#39;s"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a&amp;", "a&amp;amp;"},
        {"back\\slash\\", "back\\\\slash\\\\"},
        {"\\'", "\\\\&#39;"},
        {"cr\rlf\ntab\t", "cr\\rlf\\ntab\\t"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x01\x1B\x1F\x7F", "\\x01\\x1B\\x1F\\x7F"},
        {"\x98", "\\x98"},
        {"\xCF\xF0\xE8\xE2\xE5\xF2 \xC0\xFF\xB9", "\xCF\xF0\xE8\xE2\xE5\xF2 \xC0\xFF\xB9"},
        // Bytes that a UTF-8 page would read as U+2028 and U+2029.
        {"a\xE2\x80\xA8z", "a\\u0432\x80\xA8z"},
        {"\xE2\x80\xA9", "\\u0432\x80\xA9"},
        {"\xE2\x80\xAA\xE2\x80", "\xE2\x80\xAA\xE2\x80"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webScriptText(c.in), c.out) << c.in;
}

// Reads the string back as a browser would: the script escapes, then the HTML references.
std::string decode(const std::string& text) {
    std::string js;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            js += text[i];
            continue;
        }
        const char e = text.at(++i);
        if (e == 'x') {
            js += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (e == 'u') {
            EXPECT_EQ(text.substr(i + 1, 4), "0432");
            js += '\xE2';
            i += 4;
        } else {
            const std::string from = "\\nrt", to = "\\\n\r\t";
            const size_t k = from.find(e);
            EXPECT_NE(k, std::string::npos) << "unknown escape " << e;
            js += to[k];
        }
    }
    std::string html;
    const std::pair<std::string, char> refs[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    for (size_t i = 0; i < js.size(); ++i) {
        bool matched = false;
        for (const auto& [ref, c] : refs)
            if (js.compare(i, ref.size(), ref) == 0) {
                html += c;
                i += ref.size() - 1;
                matched = true;
                break;
            }
        if (!matched) html += js[i];
    }
    return html;
}

// Every byte, alone and before each of the characters that matter, stays text inside one
// string: nothing that ends it, starts markup or ends the line, and it reads back unchanged.
TEST(WebScriptText, EveryByteStaysTextInsideTheString) {
    std::vector<std::string> inputs{std::string(256, '^')};
    for (int b = 0; b < 256; ++b)
        for (const char* next : {"", "'", "\\", "\x80\xA8", "<", "\n"})
            inputs.push_back(std::string(1, char(b)) + next);
    for (const std::string& in : inputs) {
        const std::string out = webScriptText(in);
        for (unsigned char c : out) {
            EXPECT_FALSE(c < 0x20 || c == 0x7F || c == '\'' || c == '"' || c == '<' || c == '>')
                << "byte " << int(c) << " in the text of " << in;
        }
        EXPECT_EQ(out.find("\xE2\x80\xA8"), std::string::npos);
        EXPECT_EQ(out.find("\xE2\x80\xA9"), std::string::npos);
        EXPECT_EQ(decode(out), in);
    }
}

TEST_F(WebScriptTest, UntickedTouchesNothingAndEachMomentAsks) {
    gate.ticked = false;
    redraw({{"a", "b"}}, 1);
    web.noServers();
    web.writeWebScriptOff();
    EXPECT_EQ(entries(), 0u);

    std::ofstream(script(), std::ios::binary) << "kept";
    gate.ticked = true;
    web.begin(1, 1);
    gate.ticked = false; // unticked before the end: the script is dropped
    web.row("a", "b");
    web.end();
    EXPECT_EQ(readFile(script()), "kept");
    web.begin(1, 1);
    gate.ticked = true; // ticked only after the beginning: nothing to end
    web.row("a", "b");
    web.end();
    EXPECT_EQ(readFile(script()), "kept");

    gate.asked = 0;
    redraw({{"a", "b"}, {"c", "d"}}, 2);
    EXPECT_EQ(gate.asked, 4);
    EXPECT_NE(readFile(script()), "kept");
}

// The site's web server reads the script while the browser rewrites it at every redraw: it
// gets one whole script or the other, never a part, and may read the file.
TEST_F(WebScriptTest, AReaderSeesAWholeScriptEveryTime) {
    std::vector<std::pair<std::string, std::string>> many, few{{"one", "dm2"}};
    for (int i = 0; i < 2000; ++i)
        many.emplace_back("^1Lab ^7server " + std::to_string(i), "tourney4");
    redraw(few, 1);
    const std::string small = readFile(script());
    redraw(many, 2000);
    const std::string large = readFile(script());

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};
    std::thread reader([&] {
        while (!done) {
            const std::string got = readFile(script());
            if (got != small && got != large) ++torn;
            ++reads;
        }
    });
    for (int i = 0; i < 200; ++i)
        redraw(i % 2 ? few : many, i % 2 ? 1 : 2000);
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 0);
    EXPECT_EQ(entries(), 1u);

    // A new script gets the permissions of a new file, a replaced one keeps its own.
    const mode_t mask = ::umask(022);
    std::filesystem::remove(script());
    web.noServers();
    struct stat st {};
    ASSERT_EQ(::stat(script().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ::chmod(script().c_str(), 0640);
    web.noServers();
    ASSERT_EQ(::stat(script().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ::umask(mask);
}

// A script that cannot be written is dropped, the old one stays, the caller goes on; the user
// is told once, and again only after a write has worked in between.
TEST_F(WebScriptTest, AScriptThatCannotBeWrittenIsToldOnce) {
    std::ofstream(dir / "file") << "x";
    std::filesystem::create_directories(dir / "dir" / "test.js" / "inside");
    const std::string folders[] = {dir.string() + "/missing/", dir.string() + "/file/",
                                   dir.string() + "/dir/",
                                   dir.string() + "/" + std::string(4000, 'a') + "/"};
    for (const std::string& folder : folders) {
        logsDir = folder;
        redraw({{"a", "b"}}, 1);
        web.noServers();
        web.writeWebScriptOff();
    }
    ASSERT_EQ(notice.shown.size(), 1u);
    EXPECT_EQ(notice.shown[0], dir.string() + "/missing/test.js");
    EXPECT_TRUE(std::filesystem::exists(dir / "dir" / "test.js" / "inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "dir"),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left behind
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    logsDir = dir.string() + "/";
    web.noServers();
    logsDir = dir.string() + "/missing/";
    web.noServers();
    EXPECT_EQ(notice.shown.size(), 2u);
    EXPECT_EQ(readFile(script()), kNoServers);
}

// The folder a web server shares: what a write killed before its rename left there goes with
// the first script; a FIFO or device behind the script's name is never replaced by a file.
TEST_F(WebScriptTest, StaleTemporariesGoAndOnlyAFileIsReplaced) {
    std::string left = script().string() + ".tmpXXXXXX";
    const int fd = ::mkstemp(left.data());
    ASSERT_GE(fd, 0);
    const timespec old[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::futimens(fd, old), 0);
    ::close(fd);
    web.noServers();
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(entries(), 1u);

    std::filesystem::remove(script());
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "pipe", script());
    web.noServers();
    EXPECT_EQ(notice.shown.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
    EXPECT_EQ(entries(), 2u);
}

// Another user's link at the script's name in a folder for all, aimed at a file of the user:
// the file stays, the link stays, and the user is told as of any script that cannot be written.
TEST_F(WebScriptTest, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another owner needs root";
    std::ofstream(dir / "authorized_keys") << "ssh-ed25519 AAAA\n";
    const auto shared = dir / "www";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    std::filesystem::create_symlink(dir / "authorized_keys", shared / "test.js");
    ASSERT_EQ(::lchown((shared / "test.js").c_str(), 12345, gid_t(-1)), 0);
    logsDir = shared.string() + "/";
    redraw({{"a", "b"}}, 1);
    web.noServers();
    EXPECT_EQ(readFile(dir / "authorized_keys"), "ssh-ed25519 AAAA\n");
    EXPECT_TRUE(std::filesystem::is_symlink(shared / "test.js"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
    EXPECT_EQ(notice.shown, std::vector<std::string>{logsDir + "test.js"});
}

} // namespace
