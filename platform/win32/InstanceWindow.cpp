/*
 * A named mutex decides which start is the first, and a message-only window carries the requests
 * of later ones. claim() derives the mutex name and the window class from the same text, so a
 * later start can find the window by its class. It sends kShowRequest there, and windowProc runs
 * the stored function and answers kShown. The thread that called claim() must keep handling
 * messages, or the request times out.
 */
#include "platform/win32/InstanceWindow.h"
#include <chrono>
#include <thread>
#include <vector>
#include <windows.h>
// After windows.h, whose types it uses.
#include <sddl.h>

namespace vandrel {

namespace {

constexpr UINT kShowRequest = WM_APP + 33;
constexpr LRESULT kShown = 0x56414e; // "VAN": the answer of a browser, not of any window

// The user's SID as text, empty when it cannot be had.
std::wstring userSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    // This call has no buffer and is meant to fail: it only reports the size needed, which stays 0
    // if even that cannot be had.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> user(size);
    wchar_t* text = nullptr;
    std::wstring sid;
    if (size && GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) {
        sid = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

// The window's user data is the function a request runs.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message != kShowRequest) return DefWindowProcW(window, message, w, l);
    const auto* show =
        reinterpret_cast<const std::function<void()>*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (show && *show) (*show)();
    return kShown;
}

} // namespace

InstanceWindow::~InstanceWindow() {
    // The window goes before its class, which cannot be unregistered while a window uses it.
    // DestroyWindow works only on the thread that made the window.
    if (window_) DestroyWindow(static_cast<HWND>(window_));
    if (!class_.empty()) UnregisterClassW(class_.c_str(), GetModuleHandleW(nullptr));
    if (mutex_) CloseHandle(mutex_);
}

InstanceWindow::Claim InstanceWindow::claim(const std::string& name) {
    const std::wstring sid = userSid();
    if (sid.empty()) return Claim::Failed;
    const std::wstring full = std::wstring(name.begin(), name.end()) + L"-" + sid;
    // "Local\": the session's own names.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + full).c_str());
    if (!mutex) return Claim::Failed;
    const std::wstring windowClass = L"Vandrel." + full;
    // CreateMutexW also gives a handle when the name exists, so only the last error tells a later
    // start from the first.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        // The first start may not have made its window yet.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
        do {
            if (HWND first = FindWindowExW(HWND_MESSAGE, nullptr, windowClass.c_str(), nullptr)) {
                DWORD process = 0;
                GetWindowThreadProcessId(first, &process);
                // It may come to the front: it is the user's own wish.
                AllowSetForegroundWindow(process);
                DWORD_PTR answer = 0;
                // Finding the window and the answer share one limit: a window found after 1500 ms
                // leaves 500 ms, and at least 1 ms is given.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now());
                if (SendMessageTimeoutW(first, kShowRequest, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                        UINT(std::max<int64_t>(left.count(), 1)), &answer) &&
                    LRESULT(answer) == kShown)
                    return Claim::Notified;
                return Claim::Held;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < until);
        return Claim::Held;
    }
    // Kept even if a step below fails: later starts then find no window and get Held after
    // kAnswerMs.
    mutex_ = mutex;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = windowClass.c_str();
    if (!RegisterClassExW(&wc)) return Claim::Failed;
    class_ = windowClass;
    window_ = CreateWindowExW(0, windowClass.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    if (!window_) return Claim::Failed;
    // The window holds the address of show_, not a copy, so onRequest() may set or replace the
    // function after claim().
    SetWindowLongPtrW(static_cast<HWND>(window_), GWLP_USERDATA, LONG_PTR(&show_));
    return Claim::First;
}

} // namespace vandrel
