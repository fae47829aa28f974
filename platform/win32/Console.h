#pragma once

namespace vandrel {

// A program of Windows' window subsystem starts without a console. What the command line
// prints goes to the console it was started from, when there is one (in UTF-8); output that is
// redirected to a file or a pipe stays where it goes. Either way it is written byte for byte,
// LF as LF, as on Linux. Only for the commands that end without a window: a program attached
// to a console ends with it.
void useStartingConsole();

} // namespace vandrel
