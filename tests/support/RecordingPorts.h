/*
 * Each fake writes its entry to a CallLog it holds by reference, so a test can compare the order
 * of calls made through different ports. Beside the log, the fakes keep counts, last values and
 * arguments, and they give back answers that the test sets beforehand. Where a call has a hook,
 * the hook runs last, when the call is already logged and its caller has not yet gone on, so a
 * test can act from inside it. Plain questions such as logsTicked() are answered without an entry,
 * so that asking doesn't disturb the recorded order. The log has to outlive the fakes that refer
 * to it.
 */
#pragma once
// Fakes of the ports of the network and of the window's side of the session that record
// every call, in order, in one shared log. Each fake also keeps what a test usually asks for,
// and offers hooks to act inside a call.
#include "app/WindowPorts.h"
#include "net/Ports.h"
#include "platform/ports/MessageBox.h"
#include "platform/ports/Trace.h"
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vandrel::test {

// Calls as "Name" or "Name:argument", in the order they were made.
struct CallLog {
    std::vector<std::string> calls;

    void add(std::string call) { calls.push_back(std::move(call)); }
    // The whole text has to match: after setStatusText(2, "x") the entry is "setStatusText:2:x",
    // so count("setStatusText") gives 0 and starting("setStatusText:") finds it.
    size_t count(const std::string& call) const {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
    bool has(const std::string& call) const { return count(call) > 0; }
    // The calls whose text starts with `prefix`.
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        // A call shorter than the prefix compares as unequal and is left out; an empty prefix
        // matches each call. The copies keep the order of the log.
        for (const auto& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
        return out;
    }
    // Empties the log alone; the counts, lists and last values inside the fakes stay as they were.
    void clear() { calls.clear(); }
};

class RecordingTrace : public Trace {
  public:
    explicit RecordingTrace(CallLog& log) : log_(log) {}
    void debugLog(const std::string& text) override {
        traces.push_back(text);
        // The logged names don't always follow the method names: debugLog() is "DebugLog",
        // clearServs() is "ServsClear". A test has to look for the logged spelling.
        log_.add("DebugLog:" + text);
    }
    std::vector<std::string> traces;

  private:
    CallLog& log_;
};

class RecordingList : public ListPort {
  public:
    explicit RecordingList(CallLog& log) : log_(log) {}
    void drawServs() override {
        ++draws;
        log_.add("DrawServs");
        // The draw is counted and logged before the hook runs, so a hook that reads `draws`
        // already finds this one in it.
        if (onDrawServs) onDrawServs();
    }
    void clearServs() override { log_.add("ServsClear"); }
    void drawNotice(const std::string& text) override {
        notices.push_back(text);
        log_.add("drawNotice:" + text);
    }
    int draws = 0;
    std::vector<std::string> notices;
    std::function<void()> onDrawServs;

  private:
    CallLog& log_;
};

class RecordingRefreshButton : public RefreshButtonPort {
  public:
    explicit RecordingRefreshButton(CallLog& log) : log_(log) {}
    // Gives what the test set in `hot`, without an entry in the log.
    bool refreshButtonHot() override { return hot; }
    void redrawRefreshButton() override {
        ++redraws;
        log_.add("RefreshButtonRedraw");
    }
    bool hot = false; // the pointer is over the button
    int redraws = 0;

  private:
    CallLog& log_;
};

class RecordingStatus : public StatusPort {
  public:
    explicit RecordingStatus(CallLog& log) : log_(log) {}
    void setCaption(const std::string& text) override {
        caption = text;
        log_.add("setCaption:" + text);
    }
    void setStatusText(int panel, const std::string& text) override {
        // Holds the latest text of each panel; earlier texts for the same panel are found only in
        // the log.
        panels[panel] = text;
        log_.add("setStatusText:" + std::to_string(panel) + ":" + text);
    }
    void setIpMemoText(const std::string& text) override {
        ipMemo = text;
        log_.add("setIpMemoText:" + text);
    }
    void setIpMemoVisible(bool visible) override {
        ipMemoVisible = visible;
        log_.add(std::string("setIpMemoVisible:") + (visible ? "1" : "0"));
    }
    // Follows the last setIpMemoVisible(), so the memo counts as hidden until the first call that
    // shows it.
    bool ipMemoHidden() override { return !ipMemoVisible; }

    std::string caption;
    std::map<int, std::string> panels;
    std::string ipMemo;
    bool ipMemoVisible = false;

  private:
    CallLog& log_;
};

class RecordingOutput : public OutputPort {
  public:
    explicit RecordingOutput(CallLog& log) : log_(log) {}
    bool logsTicked() override { return logs; }
    void appendServerLog(const Server& serv) override {
        // The full record is kept here, since the log entry carries only its ip. It is stored
        // before the hook runs, so the hook can look at logged.back().
        logged.push_back(serv);
        log_.add("AppendServerLog:" + serv.ip);
        if (onAppendServerLog) onAppendServerLog();
    }
    void writeWebScriptOff() override { log_.add("WriteWebScriptOff"); }

    bool logs = false; // the "Save logs" box
    std::vector<Server> logged;
    std::function<void()> onAppendServerLog;

  private:
    CallLog& log_;
};

class RecordingLife : public LifePort {
  public:
    explicit RecordingLife(CallLog& log) : log_(log) {}
    void formCreate() override {
        ++formCreates;
        log_.add("FormCreate");
        if (onFormCreate) onFormCreate();
    }
    void setReconnectTimer(bool enabled) override {
        // Only the wish is noted and no timer runs; a test that wants the tick has to make it
        // itself.
        reconnectTimer = enabled;
        log_.add(std::string("setReconnectTimer:") + (enabled ? "1" : "0"));
    }
    int formCreates = 0;
    bool reconnectTimer = false;
    std::function<void()> onFormCreate;

  private:
    CallLog& log_;
};

class RecordingSockets : public SocketPort {
  public:
    // The order of the fields matters: udpSendTo() fills them by position.
    struct Datagram {
        std::string ip, data;
        uint16_t port;
    };
    explicit RecordingSockets(CallLog& log) : log_(log) {}
    // Nothing leaves the process, and both sends report success, so a caller's path for a failed
    // send isn't reached through this fake.
    bool tcpSend(const std::string& bytes) override {
        sent.push_back(bytes);
        log_.add("TcpSend:" + bytes);
        return true;
    }
    bool udpSendTo(const std::string& ip, const std::string& data, uint16_t port) override {
        datagrams.push_back({ip, data, port});
        log_.add("UdpSendTo:" + ip + ":" + std::to_string(port));
        return true;
    }
    std::string localAddress() override {
        log_.add("GetLocalIp");
        return localIp;
    }
    std::vector<std::string> sent;
    std::vector<Datagram> datagrams;
    std::string localIp = "127.0.0.1";

  private:
    CallLog& log_;
};

class RecordingRefresher : public Refresher {
  public:
    explicit RecordingRefresher(CallLog& log) : log_(log) {}
    void checkServers() override {
        ++checks;
        log_.add("CheckServers");
        if (onCheckServers) onCheckServers();
    }
    bool refreshNow() override {
        log_.add("refreshNow");
        // The answer is the test's choice alone; neither this nor retryNow() goes on to
        // checkServers(), so `checks` counts direct calls.
        return refreshes;
    }
    bool retryNow() override {
        log_.add("retryNow");
        return retries;
    }
    void setRefreshWatched(bool on) override {
        watched = on;
        log_.add(std::string("setRefreshWatched:") + (on ? "1" : "0"));
    }
    bool refreshes = true;
    bool watched = false;
    bool retries = false; // as with the connection up
    int checks = 0;
    std::function<void()> onCheckServers;

  private:
    CallLog& log_;
};

class RecordingBox : public MessageBoxPort {
  public:
    explicit RecordingBox(CallLog& log) : log_(log) {}
    void showMessage(const std::string& text) override {
        log_.add("showMessage:" + text);
        // Runs before showMessage() returns, so a test can let other things happen while the
        // caller is still waiting on the box.
        if (onShow) onShow();
    }
    std::function<void()> onShow;

  private:
    CallLog& log_;
};

// Every fake, sharing one log.
struct RecordingPorts {
    // Has to stay the first member: members are built in order and destroyed in reverse, so the
    // log is there for as long as the fakes that refer to it.
    CallLog log;
    RecordingTrace trace{log};
    RecordingList list{log};
    RecordingRefreshButton button{log};
    RecordingStatus status{log};
    RecordingOutput output{log};
    RecordingLife life{log};
    RecordingSockets sockets{log};
    RecordingRefresher refresher{log};
    RecordingBox box{log};
};

} // namespace vandrel::test
