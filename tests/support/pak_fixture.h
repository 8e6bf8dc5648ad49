// Archive fixtures: writes archives made by the packer's writer into a test
// folder, and gives each test a clean list of archives.
#pragma once

#include <string>

#include "support/temp_dir.h"
#include "t_pak_writer.h"

namespace testsupport {

// Empties the program's archive list and clears the read-folder flag, now and at the end.
class ScopedArchives {
public:
    ScopedArchives();
    ~ScopedArchives();
    ScopedArchives(const ScopedArchives&) = delete;
    ScopedArchives& operator=(const ScopedArchives&) = delete;
};

// Writes the archive to a file inside the folder and returns its host path.
std::string WriteArchive(const TempDir& dir, const std::string& relative, const CTPakWriter& writer,
                         TPakLayout* layout = nullptr);

// Writes the archive and adds it to the program's archive list; returns AddPak's result.
bool AddArchive(const TempDir& dir, const std::string& relative, const CTPakWriter& writer,
                TPakLayout* layout = nullptr);

} // namespace testsupport
