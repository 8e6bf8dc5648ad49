// Maps game paths to host paths: "\" becomes "/", names in code page 949 (the code page
// of the game's file names, whatever the service's) become UTF-8, and each component is
// matched case-insensitively against what is on disk (an exact match first). Directory
// listings are cached so that a miss costs a few stat calls, not a directory scan.
#pragma once

#include <string>

namespace platform {

// The host path for a game path. Components that don't exist on disk keep their
// spelling, so the result can be used to create files and folders.
std::string MapPath(const std::string& gamePath);

// The host-side name (UTF-8) converted back to code page 949.
std::string HostNameToGame(const std::string& hostName);

// Drops every cached directory listing.
void ClearPathCache();

// The folder of the running program (no trailing slash), as a host path.
std::string GetProgramFolder();

} // namespace platform
