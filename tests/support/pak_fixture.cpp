/*
 * Puts built archives on disk and into the program's global archive list. AddArchive writes
 * through WriteArchive and then registers the file, while ScopedArchives empties the list before
 * and after a test so that its archives do not carry over into the next.
 */
#include "support/pak_fixture.h"

#include "foundation/file.h"
#include "foundation/file_mgr.h"

namespace testsupport {

ScopedArchives::ScopedArchives() {
    g_FileMgr.Clear();
    g_ReadFolder = false;
}

ScopedArchives::~ScopedArchives() {
    g_FileMgr.Clear();
    g_ReadFolder = false;
}

std::string WriteArchive(const TempDir& dir, const std::string& relative, const CTPakWriter& writer,
                         TPakLayout* layout) {
    std::string image = writer.Build(layout);
    dir.Write(relative, image);
    return dir.File(relative);
}

bool AddArchive(const TempDir& dir, const std::string& relative, const CTPakWriter& writer, TPakLayout* layout) {
    return g_FileMgr.AddPak(WriteArchive(dir, relative, writer, layout).c_str());
}

} // namespace testsupport
