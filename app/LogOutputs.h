#pragma once
// The server log and the web status script as the window's view of the session and the
// table's redraw call them.
#include "app/LocalPaths.h"
#include "app/TablePorts.h"
#include "app/WindowPorts.h"
#include "platform/ports/NoticeBox.h"
#include "settings/LogsGate.h"
#include "settings/ServerLog.h"
#include "settings/WebScript.h"
#include <QCoreApplication>
#include <optional>
#include <string>

namespace vandrel {

// What the web script tells, said in the user's language.
class WebScriptNotice : public WebScriptNoticePort {
    Q_DECLARE_TR_FUNCTIONS(vandrel::WebScriptNotice)

  public:
    explicit WebScriptNotice(NoticeBoxPort& box) : box_(box) {}
    void showNotice(Kind kind, const std::string& path) override;

  private:
    NoticeBoxPort& box_;
};

class LogOutputs : public OutputPort, public WebScriptPort {
    Q_DECLARE_TR_FUNCTIONS(vandrel::LogOutputs)

  public:
    struct Deps {
        LogsGate& gate;
        const std::string& logsDir; // the setting, changed in place by the Setup dialog
        LocalPaths& paths;          // a folder in Windows form, as Wine names it here
        WallClock& clock;
        NoticeBoxPort& notice;           // for a log or a web status script that cannot be written
        OneShotPort* pace = nullptr;     // paces the web script's writes (none: each at once)
        OneShotPort* logPause = nullptr; // closes the log when its lines pause
    };
    explicit LogOutputs(Deps d);

    bool logsTicked() override { return gate_.logsTicked(); }
    void appendServerLog(const Server& serv) override;
    void writeWebScriptOff() override;

    // A redraw whose begin finds no folder writes none of its rows.
    void begin(int rows, int players) override;
    void keep(size_t rows) override { web_.keep(rows); }
    void row(const std::string& webName, const std::string& map) override {
        web_.row(webName, map);
    }
    void end() override { web_.end(); }
    void noServers() override;
    bool writing() override { return gate_.logsTicked(); }
    // The web script that waits for its pace is written now, the log closed.
    void flush();

  private:
    bool updateFolder();
    void tellIfShared(const std::string& folder);

    LogsGate& gate_;
    const std::string& setting_;
    LocalPaths& paths_;
    NoticeBoxPort& notice_;
    std::string folder_;
    std::string unmappedTold_;           // the setting last told as one Wine cannot map
    std::optional<std::string> checked_; // the folder last looked at for others' writes
    WebScriptNotice webNotice_;
    ServerLog log_;
    WebScript web_;
};

} // namespace vandrel
