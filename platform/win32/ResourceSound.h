#pragma once
#include <QString>

namespace vandrel {

// Plays a WAVE held in the program as an RCDATA resource, from memory and without waiting for
// it: the GUI thread goes on at once. A second play while one runs starts the sound again. The
// resource stays mapped for as long as the program runs, so the sound never outlives its bytes.
// A missing resource plays nothing.
class ResourceSound {
  public:
    ResourceSound() = default;
    // Stops a sound still playing.
    ~ResourceSound();
    ResourceSound(const ResourceSound&) = delete;
    ResourceSound& operator=(const ResourceSound&) = delete;

    // The resource is looked up by name without regard to case, as Windows does.
    void play(const QString& name);

  private:
    bool playing_ = false;
};

} // namespace vandrel
