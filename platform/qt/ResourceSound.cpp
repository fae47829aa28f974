#include "platform/qt/ResourceSound.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <pulse/simple.h>
#include <string>
#include <thread>
#include <utility>

namespace vandrel {

// PulseAudio's name for a sample format: type, rate and channels.
using SampleFormat = pa_sample_spec;

struct ResourceSound::Wave {
    SampleFormat sampleFormat{};
    QByteArray samples;
    std::string name;

    std::chrono::milliseconds length() const {
        return std::chrono::milliseconds(qint64(samples.size()) * 1000 /
                                         (qint64(sampleFormat.rate) * sampleFormat.channels));
    }
};

namespace {

uint32_t little(const QByteArray& bytes, qsizetype at, int size) {
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return v;
}

// libpulse-simple's calls, or nothing where it is not installed. Loaded once and kept.
struct PulseSimple {
    decltype(&pa_simple_new) open = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_flush) flush = nullptr;
    decltype(&pa_simple_free) close = nullptr;

    static const PulseSimple* get() {
        static const std::optional<PulseSimple> loaded = load();
        return loaded ? &*loaded : nullptr;
    }

  private:
    static std::optional<PulseSimple> load() {
        void* lib = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return {};
        PulseSimple p;
        const auto bind = [lib](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(lib, name));
            return f != nullptr;
        };
        if (bind(p.open, "pa_simple_new") && bind(p.write, "pa_simple_write") &&
            bind(p.flush, "pa_simple_flush") && bind(p.close, "pa_simple_free"))
            return p;
        dlclose(lib);
        return {};
    }
};

bool sameFormat(const SampleFormat& a, const SampleFormat& b) {
    return a.format == b.format && a.rate == b.rate && a.channels == b.channels;
}

} // namespace

// One thread plays what it is given: it loads the library, connects, writes the samples and
// waits for them to be heard, then lets the audio server go (so its sink may suspend), while
// the GUI thread never waits for any of it.
class ResourceSound::Player {
  public:
    explicit Player(std::string app) : app_(std::move(app)), thread_([this] { run(); }) {}
    ~Player() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void play(std::shared_ptr<const Wave> wave) {
        {
            std::lock_guard lock(m_);
            next_ = std::move(wave);
        }
        wake_.notify_one();
    }

  private:
    void run() {
        const PulseSimple* pulse = PulseSimple::get();
        pa_simple* stream = nullptr;
        SampleFormat streamFormat{};
        const auto close = [&] {
            if (stream) pulse->close(stream);
            stream = nullptr;
        };
        std::unique_lock lock(m_);
        const auto woken = [this] { return stop_ || next_ != nullptr; };
        for (;;) {
            wake_.wait(lock, woken);
            if (stop_) break;
            const std::shared_ptr<const Wave> wave = std::exchange(next_, nullptr);
            lock.unlock();
            if (!pulse) {
                lock.lock();
                continue;
            }
            if (stream && !sameFormat(streamFormat, wave->sampleFormat)) close();
            if (stream) {
                pulse->flush(stream, nullptr); // the sound playing starts again
            } else {
                streamFormat = wave->sampleFormat;
                // Played at once: by default the server waits for 2 s of samples first.
                pa_buffer_attr buffer{};
                buffer.maxlength = buffer.tlength = buffer.minreq = buffer.fragsize = ~0u;
                buffer.prebuf = 0;
                stream = pulse->open(nullptr, app_.c_str(), PA_STREAM_PLAYBACK, nullptr,
                                     wave->name.c_str(), &streamFormat, nullptr, &buffer, nullptr);
            }
            if (stream && pulse->write(stream, wave->samples.constData(),
                                       size_t(wave->samples.size()), nullptr) < 0)
                close();
            lock.lock();
            // Until the sound has been heard, unless another play or the end comes first; the
            // second is more than any output's latency.
            if (stream && !wake_.wait_for(lock, wave->length() + std::chrono::seconds(1), woken))
                close();
        }
        lock.unlock();
        close();
    }

    const std::string app_;
    std::mutex m_;
    std::condition_variable wake_;
    std::shared_ptr<const Wave> next_;
    bool stop_ = false;
    std::thread thread_; // last: it runs on everything above
};

ResourceSound::ResourceSound() = default;
ResourceSound::~ResourceSound() = default;

QString ResourceSound::find(const QString& name) {
    const QDir root(":/");
    for (const QString& entry : root.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return root.filePath(entry);
    return {};
}

std::shared_ptr<const ResourceSound::Wave> ResourceSound::load(const QString& name) {
    const QString path = find(name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return {};
    Wave wave;
    wave.name = name.toStdString();
    bool formatRead = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype body = at + 8, size = little(bytes, at + 4, 4);
        if (size > bytes.size() - body) return {};
        if (id == "fmt " && size >= 16) {
            const uint32_t tag = little(bytes, body, 2), channels = little(bytes, body + 2, 2),
                           rate = little(bytes, body + 4, 4), bits = little(bytes, body + 14, 2);
            if (tag != 1 || bits != 8 || channels == 0 || channels > PA_CHANNELS_MAX || rate == 0)
                return {};
            wave.sampleFormat = {PA_SAMPLE_U8, rate, uint8_t(channels)};
            formatRead = true;
        } else if (id == "data" && formatRead) {
            wave.samples = bytes.mid(body, size);
            return std::make_shared<const Wave>(std::move(wave));
        }
        at = body + size + (size & 1); // chunks are padded to an even size
    }
    return {};
}

void ResourceSound::play(const QString& name) {
    // A sound that could not be loaded is not looked for again: the resources do not change.
    if (name != name_ || !tried_) {
        tried_ = true;
        name_ = name;
        wave_ = load(name);
    }
    if (!wave_) return;
    if (!player_)
        player_ = std::make_unique<Player>(QCoreApplication::applicationName().toStdString());
    player_->play(wave_);
}

} // namespace vandrel
