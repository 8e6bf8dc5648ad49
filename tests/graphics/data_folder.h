// A fresh data folder as the current directory for resource tests: files written under
// "data\", a clean archive list and resource manager, the sprite-halving switches off.
#pragma once

#include <string>

#include "foundation/res_mgr.h"
#include "graphics/formats/spr_res.h"
#include "support/pak_fixture.h"
#include "support/temp_dir.h"

namespace testsupport {

class DataFolder {
public:
    DataFolder() : m_cwd(m_dir.Path()) {
        CResMgr::DestroyInstance();
        g_halveSpriteWidth = false;
        g_halveSpriteHeight = false;
    }
    ~DataFolder() {
        CResMgr::DestroyInstance();
        g_halveSpriteWidth = false;
        g_halveSpriteHeight = false;
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Writes data/<relative> ("/" separated).
    void Write(const std::string& relative, const std::string& bytes) const { m_dir.Write("data/" + relative, bytes); }
    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
    ScopedCurrentDir m_cwd;
    ScopedArchives m_archives;
};

} // namespace testsupport
