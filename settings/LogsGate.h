#pragma once
#include "core/State.h"

namespace vandrel {

// Whether the server log and the web status script are written, asked at every moment of
// writing.
class LogsGate {
  public:
    virtual ~LogsGate() = default;
    virtual bool logsTicked() = 0;
};

// "Save logs" as the settings hold it; the Setup dialog's box changes it at once.
class SettingsLogsGate : public LogsGate {
  public:
    explicit SettingsLogsGate(const Settings& settings) : settings_(settings) {}
    bool logsTicked() override { return settings_.logs; }

  private:
    const Settings& settings_;
};

} // namespace vandrel
