#pragma once
// The server log and the web status script as the window's view of the session and the
// table's redraw call them.
#include "app/LocalPaths.h"
#include "app/TablePorts.h"
#include "app/WindowPorts.h"
#include "core/Cp1251.h"
#include "core/State.h"
#include "settings/LogsGate.h"
#include "settings/ServerLog.h"
#include "settings/WebScript.h"
#include <filesystem>
#include <system_error>

namespace vandrel {

class LogOutputs : public OutputPort, public WebScriptPort {
  public:
    struct Deps {
        LogsGate& gate;
        const std::string& logsDir; // the setting, changed in place by the Setup dialog
        LocalPaths& paths;          // a folder in Windows form, as Wine names it here
        WallClock& clock;
        NoticeBoxPort& notice;       // for a log or a web status script that cannot be written
        OneShotPort* pace = nullptr; // paces the web script's writes (none: each at once)
    };
    explicit LogOutputs(Deps d)
        : gate_(d.gate), setting_(d.logsDir), paths_(d.paths),
          log_({d.gate, folder_, d.clock, d.notice}), web_({d.gate, folder_, d.notice, d.pace}) {}

    bool logsTicked() override { return gate_.logsTicked(); }
    void AppendServerLog(const TServ& serv) override {
        if (!gate_.logsTicked()) return;
        updateFolder();
        log_.AppendServerLog(serv);
    }
    void WriteWebScriptOff() override {
        updateFolder();
        web_.WriteWebScriptOff();
    }

    void begin(int rows, int players) override {
        updateFolder();
        web_.begin(rows, players);
    }
    void keep(size_t rows) override { web_.keep(rows); }
    void row(const std::string& webName, const std::string& map) override {
        web_.row(webName, map);
    }
    void end() override { web_.end(); }
    void noServers() override {
        updateFolder();
        web_.noServers();
    }
    bool writing() override { return gate_.logsTicked(); }
    // The web script that waits for its pace is written now.
    void flush() { web_.flush(); }

  private:
    // The setting as this system names it; one Wine can not map stays as it is. A folder
    // named without its trailing separator still takes the files inside it.
    void updateFolder() {
        if (!gate_.logsTicked()) return;
        folder_ = paths_.local(setting_).value_or(setting_);
        if (folder_.empty() || folder_.ends_with('/')) return;
        std::error_code ec;
        if ((folder_ != setting_ && setting_.ends_with('\\')) ||
            std::filesystem::is_directory(fileSystemPath(folder_), ec))
            folder_ += '/';
    }

    LogsGate& gate_;
    const std::string& setting_;
    LocalPaths& paths_;
    std::string folder_;
    ServerLog log_;
    WebScript web_;
};

} // namespace vandrel
