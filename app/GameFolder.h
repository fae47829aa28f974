#pragma once
#include <string>

namespace vandrel {

// True when a regular file (or a link to one) is at this local path: what a launch starts.
bool isGameFile(const std::string& path);
// nfkPath up to and including its last "\" or ":" (and "/" off Windows); empty without one.
std::string nfkFolder(const std::string& nfkPath);
// The spectator game script beside the game's executable: basenfk\nvdtemp.cfg.
std::string spectatorScriptPath(const std::string& nfkPath);
// Creates or truncates the script with its two lines. False when it cannot, with the system's
// reason in `why`; a missing basenfk folder is not made: the game's own folder has one.
bool writeSpectatorScript(const std::string& nfkPath, std::string& why);
// Deletes the script if it exists; a missing file or a failed deletion is not an error.
void deleteSpectatorScript(const std::string& nfkPath);

} // namespace vandrel
