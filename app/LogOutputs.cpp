#include "app/LogOutputs.h"
#include "app/ScreenText.h"
#include "settings/FileIo.h"
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace vandrel {

void WebScriptNotice::showNotice(Kind kind, const std::string& path) {
    switch (kind) {
    case Kind::Unwritten:
        box_.showNotice(portText(tr("The web status script %1 cannot be written; the web page "
                                    "shows what was written last.")
                                     .arg(screenText(path))));
        break;
    }
}

LogOutputs::LogOutputs(Deps d)
    : gate_(d.gate), setting_(d.logsDir), paths_(d.paths), notice_(d.notice), webNotice_(d.notice),
      log_({d.gate, folder_, d.clock, d.notice, d.logPause}),
      web_({d.gate, folder_, webNotice_, d.pace}) {}

void LogOutputs::appendServerLog(const Server& serv) {
    if (updateFolder()) log_.appendServerLog(serv);
}

void LogOutputs::writeWebScriptOff() {
    if (updateFolder()) web_.writeWebScriptOff();
}

void LogOutputs::begin(int rows, int players) {
    if (updateFolder()) web_.begin(rows, players);
}

void LogOutputs::noServers() {
    if (updateFolder()) web_.noServers();
}

void LogOutputs::flush() {
    web_.flush();
    log_.close();
}

// The setting as this system names it, false while there is none: the writes of meanwhile are
// dropped, for a Windows-form name is no local one. A folder named without its trailing
// separator still takes the files inside it.
bool LogOutputs::updateFolder() {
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

// Once for each folder, on stderr in English and in the notice in the user's language: others
// can write where the files go. They are written all the same, for no link of another user is
// followed there.
void LogOutputs::tellIfShared(const std::string& folder) {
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

} // namespace vandrel
