// Folder helpers on game paths ("\" separated, matched ignoring case).
#pragma once

#include <string>
#include <vector>

// Creates every missing folder along `path` ("a\b\c" makes a, a\b and a\b\c).
// False for an empty path or when a folder cannot be made.
bool MakeDirs(const std::string& path);

// Deletes the folder with everything in it; errors are ignored. Symbolic links inside
// are removed as links: what they point to is never touched.
void DeleteFolder(const std::string& path);

// Appends the name of every entry matching folder + pattern (the caller puts the "\"
// between them), folders included, "." and ".." left out.
void FindFiles(std::vector<std::string>& out, const std::string& folder, const std::string& pattern);
