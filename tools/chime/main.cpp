// vandrel-chime FILE: writes the browser's notification sound, a two-note chime, to FILE as a
// RIFF WAVE: 8-bit unsigned mono PCM at 11025 samples per second, 7625 samples long.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 11025;
constexpr uint32_t kSamples = 7625;
constexpr char kTool[] = "vandrel-chime";

// One struck note: a soft attack, an exponential decay, and two overtones that fade faster.
double note(double t, double frequency) {
    if (t < 0) return 0;
    constexpr double kPi = 3.14159265358979323846;
    const double attack = std::min(1.0, t / 0.004);
    const double w = 2 * kPi * frequency * t;
    return attack *
           (std::exp(-t / 0.20) * std::sin(w) + 0.30 * std::exp(-t / 0.09) * std::sin(2 * w) +
            0.12 * std::exp(-t / 0.05) * std::sin(3 * w));
}

std::vector<uint8_t> chime() {
    std::vector<double> wave(kSamples);
    for (uint32_t i = 0; i < kSamples; ++i) {
        const double t = double(i) / kRate;
        // C6, then E6 a major third above: a rising "ding-ding".
        wave[i] = 0.8 * note(t, 1046.50) + note(t - 0.15, 1318.51);
        // The last 60 ms fade to silence so the sound ends without a click.
        const double left = double(kSamples - 1 - i) / kRate;
        wave[i] *= std::min(1.0, left / 0.06);
    }
    double peak = 0;
    for (double v : wave)
        peak = std::max(peak, std::abs(v));
    std::vector<uint8_t> samples(kSamples);
    for (uint32_t i = 0; i < kSamples; ++i)
        samples[i] = uint8_t(std::lround(128 + 100 * wave[i] / peak));
    return samples;
}

void put16(std::string& out, uint32_t v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
// A chunk with its id, its size and its body, padded to an even length as RIFF requires.
void chunk(std::string& out, const char* id, const std::string& body) {
    out.append(id, 4);
    put32(out, uint32_t(body.size()));
    out += body;
    if (body.size() % 2) out += '\0';
}

std::string wave() {
    std::string fmt;
    put16(fmt, 1); // PCM
    put16(fmt, 1); // mono
    put32(fmt, kRate);
    put32(fmt, kRate); // bytes per second
    put16(fmt, 1);     // block alignment
    put16(fmt, 8);     // bits per sample
    put16(fmt, 0);     // extra size
    const std::vector<uint8_t> samples = chime();
    std::string info = "INFO";
    chunk(info, "ISFT", std::string(kTool, sizeof kTool)); // with its terminating zero
    std::string body = "WAVE";
    chunk(body, "fmt ", fmt);
    chunk(body, "data", std::string(samples.begin(), samples.end()));
    chunk(body, "LIST", info);
    std::string file;
    chunk(file, "RIFF", body);
    return file;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vandrel-chime FILE\n");
        return 2;
    }
    const std::string bytes = wave();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
