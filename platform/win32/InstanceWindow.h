#pragma once
// One browser per user, session and local TCP port on Windows: a named mutex of the session
// that the first start holds, and a message-only window of the same name that it answers at.
// A second start finds the window, asks the first to show its own and ends. Both names carry
// the user's SID, so that another user of the session neither finds nor blocks them, and both
// go with their owner, even a killed one. Neither side waits for the other longer than a bound.
#include <functional>
#include <string>

namespace vandrel {

class InstanceWindow {
  public:
    enum class Claim {
        First,    // nobody held the name: this one does now
        Notified, // a running browser was asked to show its window
        Held,     // one holds the name but did not answer in time: run without it
        Failed,   // neither (no name to be had, no window to be made): run without it
    };
    static constexpr int kAnswerMs = 2000;

    InstanceWindow() = default;
    ~InstanceWindow();
    InstanceWindow(const InstanceWindow&) = delete;
    InstanceWindow& operator=(const InstanceWindow&) = delete;

    Claim claim(const std::string& name);
    // Runs on this thread, from its message loop, each time a later start asks for the window.
    void onRequest(std::function<void()> show) { show_ = std::move(show); }

  private:
    void* mutex_ = nullptr;  // HANDLE
    void* window_ = nullptr; // HWND
    std::wstring class_;
    std::function<void()> show_;
};

} // namespace vandrel
