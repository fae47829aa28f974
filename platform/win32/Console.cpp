#include "platform/win32/Console.h"
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace vandrel {

namespace {

// The console's own code page, given back when the program ends: the console outlives it.
UINT startingCodePage = 0;
void restoreCodePage() {
    // What waits in the buffers is still UTF-8.
    std::fflush(stdout);
    std::fflush(stderr);
    SetConsoleOutputCP(startingCodePage);
}

// A handle of the program's start that goes to a file, a pipe or a console.
bool handed(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

} // namespace

void useStartingConsole() {
    const bool out = handed(STD_OUTPUT_HANDLE);
    const bool err = handed(STD_ERROR_HANDLE);
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) std::freopen("CONOUT$", "w", stdout);
        if (!err) std::freopen("CONOUT$", "w", stderr);
        startingCodePage = GetConsoleOutputCP();
        if (SetConsoleOutputCP(CP_UTF8)) std::atexit(restoreCodePage);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

} // namespace vandrel
