#pragma once
#include "platform/ports/WinePaths.h"
#include <QObject>
#include <QString>

namespace vandrel {

// Asks `winepath -u` without waiting for it: the answer comes from the event loop when the
// process ends, or as nothing when it has not ended within a few seconds.
class WinePaths : public WinePathsPort {
  public:
    // `winepath`: its path, empty when Wine is not installed.
    explicit WinePaths(QString winepath);
    // The processes still running are ended, and their answers never come.
    ~WinePaths() override;

    void unixPath(const std::string& windowsPath, Answer answer) override;

  private:
    QString winepath_;
    QObject processes_; // owns the winepath processes still running
};

} // namespace vandrel
