/* nfk-stand-in.exe: a Windows stand-in for "Need For Kill", run through Wine.
 * Shows a top-level window of class "Tmainform" titled "Need For Kill", and writes beside
 * itself, to nfk-game.record, its working folder and then its arguments as Windows splits its
 * command line (CommandLineToArgvW), one per line in UTF-8; each start also appends a line to
 * nfk-game.starts. Its window comes %NFK_GAME_WINDOW_MS% milliseconds after the start (default
 * 0; the real game's takes a second or so); it quits after %NFK_GAME_SECONDS% seconds (default
 * 60) or when closed. */
#include <windows.h>
#include <shellapi.h>
#include <stdlib.h>
#include <wchar.h>

static void writeUtf8(HANDLE file, const wchar_t* text) {
    char buffer[4096];
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL, NULL);
    DWORD written;
    if (n > 1) WriteFile(file, buffer, (DWORD)(n - 1), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
}

/* The file of that name beside the executable. */
static void besideMe(wchar_t* path, const wchar_t* name) {
    GetModuleFileNameW(NULL, path, MAX_PATH);
    wchar_t* slash = wcsrchr(path, L'\\');
    wcscpy(slash ? slash + 1 : path, name);
}

static void record(void) {
    wchar_t path[MAX_PATH + 32], temp[MAX_PATH + 32], folder[MAX_PATH];
    besideMe(path, L"nfk-game.record");
    wcscpy(temp, path);
    wcscat(temp, L".tmp");
    HANDLE file = CreateFileW(temp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    GetCurrentDirectoryW(MAX_PATH, folder);
    writeUtf8(file, folder);
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i)
        writeUtf8(file, argv[i]);
    CloseHandle(file);
    /* Renamed into place whole, so a reader never sees half a record. */
    MoveFileExW(temp, path, MOVEFILE_REPLACE_EXISTING);

    besideMe(path, L"nfk-game.starts");
    file = CreateFileW(path, FILE_APPEND_DATA, 0, NULL, OPEN_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    writeUtf8(file, L"start");
    CloseHandle(file);
}

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_TIMER || message == WM_CLOSE) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

static int numberFromEnv(const wchar_t* name) {
    wchar_t value[16] = L"";
    GetEnvironmentVariableW(name, value, 16);
    return _wtoi(value);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
    (void)previous;
    (void)commandLine;
    (void)show;
    record();
    const int delay = numberFromEnv(L"NFK_GAME_WINDOW_MS");
    if (delay > 0) Sleep((DWORD)delay);
    WNDCLASSW wc = {0};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"Tmainform";
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    HWND window = CreateWindowW(L"Tmainform", L"Need For Kill", WS_OVERLAPPEDWINDOW, 0, 0, 320,
                                120, NULL, NULL, instance, NULL);
    ShowWindow(window, SW_SHOWNORMAL);
    const int s = numberFromEnv(L"NFK_GAME_SECONDS");
    SetTimer(window, 1, (UINT)((s > 0 ? s : 60) * 1000), NULL);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
