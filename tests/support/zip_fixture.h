// Zip archives for the skin tests, written with libzip: stored names as given (bytes),
// optional folder and symbolic-link entries.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ZipEntry {
    std::string name;  // stored as given
    std::string bytes; // the content, or the link target
    bool link = false; // a Unix symbolic link
};

// Writes the archive to a host path; false when libzip refused it.
bool WriteZip(const std::string& hostPath, const std::vector<ZipEntry>& entries);

} // namespace testsupport
