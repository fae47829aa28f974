#pragma once
#include <filesystem>
#include <string>

namespace vandrel {

// NfkPath up to and including its last "\" or ":" (and "/" off Windows); empty without one.
std::string nfkFolder(const std::string& nfkPath);
// The spectator game script beside the game's executable: basenfk\nvdtemp.cfg.
std::string spectatorScriptPath(const std::string& nfkPath);
// A path text of the settings (CP1251) as the file system names it.
std::filesystem::path fileSystemPath(const std::string& path);
// Deletes the script if it exists; a missing file or a failed deletion is not an error.
void deleteSpectatorScript(const std::string& nfkPath);

} // namespace vandrel
