#pragma once
// The server log and the web status script as the window's view of the session and the
// table's redraw call them.
#include "app/LocalPaths.h"
#include "app/ScreenText.h"
#include "app/TablePorts.h"
#include "app/WindowPorts.h"
#include "core/Cp1251.h"
#include "core/State.h"
#include "settings/FileIo.h"
#include "settings/LogsGate.h"
#include "settings/ServerLog.h"
#include "settings/WebScript.h"
#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace vandrel {

// The web script's notice comes from the settings layer in English; it is shown in the
// user's language.
class WebScriptNotice : public NoticeBoxPort {
    Q_DECLARE_TR_FUNCTIONS(vandrel::WebScriptNotice)

  public:
    explicit WebScriptNotice(NoticeBoxPort& box) : box_(box) {}
    void showNotice(const std::string& text) override {
        const std::string_view before = WebScript::kUnwrittenBefore;
        const std::string_view after = WebScript::kUnwrittenAfter;
        if (text.size() < before.size() + after.size() || !text.starts_with(before) ||
            !text.ends_with(after))
            return box_.showNotice(text);
        const std::string path =
            text.substr(before.size(), text.size() - before.size() - after.size());
        box_.showNotice(portText(tr("The web status script %1 cannot be written; the web page "
                                    "shows what was written last.")
                                     .arg(screenText(path))));
    }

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
    explicit LogOutputs(Deps d)
        : gate_(d.gate), setting_(d.logsDir), paths_(d.paths), notice_(d.notice),
          webNotice_(d.notice), log_({d.gate, folder_, d.clock, d.notice, d.logPause}),
          web_({d.gate, folder_, webNotice_, d.pace}) {}

    bool logsTicked() override { return gate_.logsTicked(); }
    void AppendServerLog(const TServ& serv) override {
        if (updateFolder()) log_.AppendServerLog(serv);
    }
    void WriteWebScriptOff() override {
        if (updateFolder()) web_.WriteWebScriptOff();
    }

    // A redraw whose begin finds no folder writes none of its rows.
    void begin(int rows, int players) override {
        if (updateFolder()) web_.begin(rows, players);
    }
    void keep(size_t rows) override { web_.keep(rows); }
    void row(const std::string& webName, const std::string& map) override {
        web_.row(webName, map);
    }
    void end() override { web_.end(); }
    void noServers() override {
        if (updateFolder()) web_.noServers();
    }
    bool writing() override { return gate_.logsTicked(); }
    // The web script that waits for its pace is written now, the log closed.
    void flush() {
        web_.flush();
        log_.close();
    }

  private:
    // The setting as this system names it, false while there is none: the writes of meanwhile
    // are dropped, for a Windows-form name is no local one. A folder named without its trailing
    // separator still takes the files inside it.
    bool updateFolder() {
        if (!gate_.logsTicked()) return false;
        switch (paths_.mapping(setting_)) {
        case LocalPaths::Mapping::Waiting:
            return false;
        case LocalPaths::Mapping::Unmapped:
            if (unmappedTold_ != setting_) {
                unmappedTold_ = setting_;
                notice_.showNotice(
                    portText(tr("Wine cannot map %1: the server log and the web script are not "
                                "written")
                                 .arg(screenText(setting_))));
            }
            return false;
        case LocalPaths::Mapping::Known:
            break;
        }
        folder_ = *paths_.known(setting_);
        std::error_code ec;
        if (!folder_.empty() && !folder_.ends_with('/') &&
            ((folder_ != setting_ && setting_.ends_with('\\')) ||
             std::filesystem::is_directory(fileSystemPath(folder_), ec)))
            folder_ += '/';
        // The folder part; the rest is the files' prefix.
        const std::string_view folder = std::string_view(folder_).substr(0, folder_.rfind('/') + 1);
        if (folder != checked_) tellIfShared(std::string(folder));
        return true;
    }

    // Once for each folder, on stderr in English and in the notice in the user's language:
    // others can write where the files go. They are written all the same, for no link of
    // another user is followed there.
    void tellIfShared(const std::string& folder) {
        checked_ = folder;
        if (!othersCanWriteIn(fileSystemPath(folder))) return;
        const char* const what =
            QT_TR_NOOP("Other users can write in %1: the server log and the web script follow "
                       "no link of theirs there");
        const QString shown = screenText(folder.empty() ? "." : folder);
        std::fprintf(stderr, "vandrel: %s\n",
                     QString::fromUtf8(what).arg(shown).toLocal8Bit().constData());
        notice_.showNotice(portText(tr(what).arg(shown)));
    }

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
