// The notification sound compiled into the program, read field by field.
#include "platform/qt/ResourceSound.h"
#include <QFile>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace vandrel;

namespace {

// Little-endian fields of a byte string, read in order.
struct Reader {
    const std::string& bytes;
    size_t at = 0;

    std::string id() {
        const std::string s = bytes.substr(at, 4);
        at += 4;
        return s;
    }
    uint32_t u(int size) {
        uint32_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= uint32_t(uint8_t(bytes.at(at + size_t(i)))) << (8 * i);
        at += size_t(size);
        return v;
    }
};

} // namespace

TEST(NotificationSound, IsTheEightBitMonoWaveOfItsFormat) {
    const QString path = ResourceSound::find("Sound01");
    ASSERT_EQ(path, ":/SOUND01"); // stored upper-case, found whatever the case asked for
    EXPECT_EQ(ResourceSound::find("sOUND01"), path);
    EXPECT_TRUE(ResourceSound::find("Sound02").isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string bytes = file.readAll().toStdString();
    Reader r{bytes};

    EXPECT_EQ(r.id(), "RIFF");
    EXPECT_EQ(r.u(4), bytes.size() - 8);
    EXPECT_EQ(r.id(), "WAVE");

    EXPECT_EQ(r.id(), "fmt ");
    EXPECT_EQ(r.u(4), 18u);
    EXPECT_EQ(r.u(2), 1u);     // PCM
    EXPECT_EQ(r.u(2), 1u);     // channels
    EXPECT_EQ(r.u(4), 11025u); // samples per second
    EXPECT_EQ(r.u(4), 11025u); // bytes per second
    EXPECT_EQ(r.u(2), 1u);     // block alignment
    EXPECT_EQ(r.u(2), 8u);     // bits per sample
    EXPECT_EQ(r.u(2), 0u);     // extra size

    EXPECT_EQ(r.id(), "data");
    ASSERT_EQ(r.u(4), 7625u);
    const std::string samples = bytes.substr(r.at, 7625);
    r.at += 7625 + 1; // and the pad byte of an odd chunk
    EXPECT_EQ(bytes.at(r.at - 1), '\0');
    // A sound that is heard, and that starts and ends on the silence level 128 of 8-bit
    // samples, so it does not click.
    uint8_t low = 255, high = 0;
    for (char s : samples) {
        low = std::min(low, uint8_t(s));
        high = std::max(high, uint8_t(s));
    }
    EXPECT_GT(high - low, 150);
    EXPECT_NEAR(uint8_t(samples.front()), 128, 2);
    EXPECT_EQ(uint8_t(samples.back()), 128);

    EXPECT_EQ(r.id(), "LIST");
    const uint32_t listSize = r.u(4);
    EXPECT_EQ(r.at + listSize, bytes.size()); // the last chunk
    EXPECT_EQ(r.id(), "INFO");
    EXPECT_EQ(r.id(), "ISFT");
    const uint32_t toolSize = r.u(4);
    EXPECT_EQ(bytes.substr(r.at, toolSize), std::string("vandrel-chime", 14));
}

// Where no audio server answers, plays come back at once, each tries again on the player's
// thread, and the player lets the program end.
TEST(NotificationSound, PlaysNothingQuietlyWithoutAnAudioServer) {
    const std::string server = "unix:" + testing::TempDir() + "no-audio-server";
    ASSERT_EQ(setenv("PULSE_SERVER", server.c_str(), 1), 0);
    {
        ResourceSound sound;
        sound.play("Sound02"); // no such resource
        for (const char* name : {"Sound01", "sound01"}) {
            sound.play(name);
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // its try is over
        }
    }
    unsetenv("PULSE_SERVER");
}
