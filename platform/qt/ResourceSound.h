#pragma once
#include <QString>
#include <memory>

namespace vandrel {

// Plays an 8-bit PCM WAVE file compiled into the program as a Qt resource, without waiting for
// it: the GUI thread goes on at once. A second play while one runs starts the sound again.
// The sound goes to the desktop's audio server (PulseAudio, or PipeWire's stand-in for it)
// through libpulse-simple, which a thread of its own loads on the first play: nothing of audio
// is loaded or connected before. A missing resource, library or audio server plays nothing.
class ResourceSound {
  public:
    ResourceSound();
    // Waits for the player thread, which cuts a sound still playing.
    ~ResourceSound();
    ResourceSound(const ResourceSound&) = delete;
    ResourceSound& operator=(const ResourceSound&) = delete;

    // The resource is looked up by name without regard to case.
    void play(const QString& name);

    // The resource path of NAME among the top-level resources, or empty.
    static QString find(const QString& name);

  private:
    struct Wave;
    class Player;
    // The format and samples of the 8-bit PCM WAVE resource NAME, or null.
    static std::shared_ptr<const Wave> load(const QString& name);

    QString name_;
    std::shared_ptr<const Wave> wave_; // of name_; null when it cannot be played
    bool tried_ = false;               // name_ has been loaded, or tried
    std::unique_ptr<Player> player_;   // from the first play on
};

} // namespace vandrel
