#pragma once
// Whether the window can be shown, asked before Qt is started: Qt ends the program with an
// abort when its platform finds no display.
#include <string>
#include <vector>

namespace vandrel {

// args: the command line without the program name, with Qt's -platform and -display.
// True unless the platform is X11 (the default) and its display cannot be opened.
bool displayAvailable(const std::vector<std::string>& args);

} // namespace vandrel
