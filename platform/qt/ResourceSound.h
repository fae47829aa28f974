#pragma once
#include <QSoundEffect>
#include <QString>

namespace vandrel {

// Plays a WAVE file compiled into the program as a Qt resource, without waiting for it: the
// GUI thread goes on at once. A second play while one runs starts the sound again.
class ResourceSound {
  public:
    // The resource is looked up by name without regard to case. A missing resource plays
    // nothing; so does a machine without an audio output.
    void play(const QString& name);

    // The resource path of NAME among the top-level resources, or empty.
    static QString find(const QString& name);

  private:
    QSoundEffect effect_;
};

} // namespace vandrel
