#pragma once
// Runs a lab tool as a child process and collects its stdout lines through a PollLoop.
#include "platform/posix/PollLoop.h"
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vandrel::test {

class LabProcess {
  public:
    // Starts program with args; its stdout is read whenever loop runs, stderr kept apart.
    LabProcess(PollLoop& loop, const std::string& program, std::vector<std::string> args)
        : loop_(loop) {
        int out[2], err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
        fcntl(err_, F_SETFL, O_NONBLOCK);
        loop_.watchRaw(out_, POLLIN, [this](short) { readOut(); });
    }
    ~LabProcess() {
        loop_.unwatch(out_);
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }
    LabProcess(const LabProcess&) = delete;
    LabProcess& operator=(const LabProcess&) = delete;

    // The rest of the first line that starts with prefix, once it has come (or "").
    std::string awaitLine(const std::string& prefix, int ms = 20000) {
        std::string found;
        loop_.runUntil([&] { return find(prefix, found) || closed_; }, ms);
        find(prefix, found);
        return found;
    }
    bool find(const std::string& prefix, std::string& rest) const {
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) {
                rest = l.substr(prefix.size());
                return true;
            }
        return false;
    }
    // Once the tool is ready: the port it printed after prefix ("listening 127.0.0.1:",
    // "probe-port "), or 0 when it printed none.
    uint16_t port(const std::string& prefix) {
        awaitLine("ready");
        std::string rest;
        if (!find(prefix, rest) || rest.empty()) return 0;
        return uint16_t(std::stoi(rest));
    }

    // Waits for the exit (up to ms) and returns the exit code, or -1. The tools end their
    // output only by ending.
    int exitCode(int ms = 20000) {
        if (!exited_ && loop_.runUntil([&] { return closed_; }, ms))
            exited_ = waitpid(pid_, &status_, 0) == pid_;
        return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    // What the tool wrote on stderr so far.
    std::string errors() const {
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = read(err_, buf, sizeof buf)) > 0;)
            text.append(buf, size_t(n));
        return text;
    }

    std::vector<std::string> lines;

  private:
    void readOut() {
        char buf[4096];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) {
            closed_ = true;
            loop_.unwatch(out_);
            return;
        }
        partial_.append(buf, size_t(n));
        for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
    }

    PollLoop& loop_;
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool closed_ = false;
    bool exited_ = false;
    int status_ = 0;
    std::string partial_;
};

} // namespace vandrel::test
