/*
 * Starts the game for the selected server, as player or spectator, and shows short notices in the
 * status bar. A request runs from connectToServer to start(); if the game's path must first be
 * mapped, it is parked in waiting_ and mapped() resumes it. nfkRunning() combines the parked
 * request, the running game and a recent launch, so that one start cannot overlap another. Notices
 * borrow the place of the IP address box until tick() puts it back.
 */
#include "app/Launch.h"
#include "app/ScreenText.h"
#include "core/ColourCodes.h"
#include "core/Cp1251.h"
#include <utility>

namespace vandrel {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// Quotes group blanks into an argument and are dropped: a "b c" d gives three arguments, and ""
// gives an empty one. An unclosed quote runs to the end of the text.
std::vector<std::string> splitCommandLine(const std::string& text) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;
    bool quoted = false;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!quoted && isBlank(c)) {
            if (inArg) args.push_back(std::move(current));
            current.clear();
            inArg = false;
            ++i;
            continue;
        }
        inArg = true;
        if (c == '\\') {
            size_t end = i;
            while (end < text.size() && text[end] == '\\')
                ++end;
            const size_t count = end - i;
            // Backslashes are special only directly before a quote. Three of them and a quote give
            // one backslash and a literal quote; two give one backslash and leave the quote to
            // open or close a group on the next pass. Elsewhere, as in C:\nfk, they stay as they
            // are.
            if (end < text.size() && text[end] == '"') {
                current.append(count / 2, '\\');
                if (count % 2 == 1) {
                    current += '"';
                    ++end;
                }
            } else {
                current.append(count, '\\');
            }
            i = end;
        } else if (c == '"') {
            quoted = !quoted;
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    if (inArg) args.push_back(std::move(current));
    return args;
}

std::vector<std::string> gameArguments(const std::string& cmdLine, const std::string& ip,
                                       bool asSpectator) {
    // cmdLine is split on its own, so an unclosed quote in it cannot swallow +connect.
    std::vector<std::string> args = splitCommandLine(cmdLine);
    args.insert(args.end(), {"+connect", ip});
    // The name, without its extension, of the script that start() writes before the launch.
    if (asSpectator) args.insert(args.end(), {"+exec", "nvdtemp"});
    return args;
}

std::string clipboardLine(const Server& serv) {
    std::string line = stripColourCodes(serv.hostname) + " | " + serv.map + " | " + serv.type +
                       " | " + serv.load + " | " + serv.ip;
    // A ping of -1 means there is no value, so the field is left out.
    if (serv.ping != -1) line += " | " + std::to_string(serv.ping);
    // A line end pasted into a terminal would run what follows it: control bytes go as escapes.
    return showControls(line);
}

bool Launch::nfkRunning() {
    // A parked request counts as a running game, so a second one cannot replace it while the
    // mapping is awaited.
    if (waiting_) return true;
    if (d_.finder.gameRunning(kGameCaption, d_.state.settings.nfkPath)) {
        // Once the game itself is found the launch record has served its purpose; keeping it could
        // make a game that is soon closed still count as starting.
        starting_.reset();
        return true;
    }
    if (!starting_) return false;
    // Bridges the time between starting the process and finding the game. It ends after
    // kStartingMs or as soon as the process is gone, so a failed start does not block the next
    // attempt for long.
    if (int32_t(d_.clock.now() - starting_->since) >= int32_t(kStartingMs) ||
        !d_.launcher.running(starting_->processId)) {
        starting_.reset();
        return false;
    }
    return true;
}

void Launch::connectToServer(bool asSpectator) {
    const ServerList& list = d_.state.list;
    if (list.hasSelection() && !nfkRunning()) {
        if (d_.state.settings.nfkPath.empty()) return notSet();
        if (isDottedIPv4(list.selected().ip)) return start({list.selected().ip, asSpectator});
    }
    // Reached with no selection, with a game running, or with an address that is not dotted IPv4;
    // the notice appears only if a game is running.
    if (nfkRunning()) alreadyRunning();
}

void Launch::start(const Start& request) {
    const Settings& settings = d_.state.settings;
    const auto mapping = d_.paths.mapping(settings.nfkPath, [this] { mapped(); });
    if (mapping == LocalPaths::Mapping::Waiting) {
        waiting_ = request;
        return;
    }
    const auto game = d_.paths.known(settings.nfkPath);
    // Tested before the invitation is sent and the script written, so a missing game causes
    // neither.
    if (!game || !isGameFile(*game)) {
        notice(tr("NFK was not found at %1").arg(screenText(settings.nfkPath)));
        return;
    }
    if (settings.allowInvite) d_.sockets.tcpSend("?X" + request.ip + "\r\n");
    if (request.asSpectator && !writeSpectatorScript(*game)) return;
    const auto processId = d_.launcher.startDetached(
        *game, gameArguments(settings.cmdLine, request.ip, request.asSpectator), nfkFolder(*game));
    if (processId) starting_ = Starting{*processId, d_.clock.now()};
    // No notice for the game just started.
}

void Launch::mapped() {
    if (!waiting_) return;
    // Emptied before nfkRunning() is asked, which would otherwise take this very request for a
    // running game.
    const Start request = *std::exchange(waiting_, std::nullopt);
    // The game may have been started by other means meanwhile.
    if (nfkRunning()) {
        alreadyRunning();
        return;
    }
    start(request);
}

void Launch::notSet() {
    // The button and the tab in the words that they show.
    notice(tr("NFK is not set: choose the game in %1, tab \"%2\"")
               .arg(QCoreApplication::translate("vandrel::Toolbar", "SETUP"),
                    QCoreApplication::translate("vandrel::SetupDialog", "Fight")));
}

void Launch::notice(const QString& text) {
    noticeEndsAt_ = d_.clock.now() + kAlreadyRunningMs;
    // The hidden box is also the sign by which tick() knows that a notice is showing.
    d_.status.setIpMemoVisible(false);
    d_.status.setStatusText(0, portText(text));
}

void Launch::tick() {
    // A due time further ahead than any notice lasts was set long ago (or is start-up's 0).
    const uint32_t now = d_.clock.now();
    // The subtraction is unsigned, so an end time already passed wraps to a large number. With the
    // end at 0 and the clock at 3000000000 it gives 1294967296, and the notice is over if that
    // exceeds kAlreadyRunningMs.
    const bool over = isDue(now, noticeEndsAt_) || noticeEndsAt_ - now > kAlreadyRunningMs;
    if (!over || !d_.status.ipMemoHidden()) return;
    d_.status.setStatusText(0, portText(tr("IP address:")));
    d_.status.setIpMemoVisible(true);
}

void Launch::deleteSpectatorScript() {
    // Wine is not asked at the close: a script was written only after it had been.
    if (auto game = d_.paths.known(d_.state.settings.nfkPath))
        vandrel::deleteSpectatorScript(*game);
}

bool Launch::writeSpectatorScript(const std::string& game) {
    std::string why;
    // The qualified name picks the free function; the plain one would find this member.
    if (vandrel::writeSpectatorScript(game, why)) return true;
    d_.messages.showMessage(portText(
        tr("Cannot write the spectator script %1: %2")
            .arg(screenText(spectatorScriptPath(game)), QString::fromLocal8Bit(why.c_str()))));
    // False makes start() give up before the launch, since the game would be told to run a script
    // that could not be written.
    return false;
}

void Launch::copyServToClipboard() {
    const ServerList& list = d_.state.list;
    if (!list.hasSelection()) return;
    d_.clipboard.setText(clipboardLine(list.selected()));
}

} // namespace vandrel
