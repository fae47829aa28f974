#pragma once

namespace vandrel {

// Whether the server log and the web status script are written, asked at every moment of
// writing: the Setup dialog's "Save logs" box.
class LogsGate {
  public:
    virtual ~LogsGate() = default;
    virtual bool logsTicked() = 0;
};

} // namespace vandrel
