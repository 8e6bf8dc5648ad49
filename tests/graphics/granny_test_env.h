// A clean place for skeletal model tests: a data folder of its own as the current
// folder, no archives, a fresh resource manager, an empty animation bank without job
// names, and message boxes recorded.
#pragma once

#include <string>

#include "foundation/res_mgr.h"
#include "graphics/formats/3d_granny_anim_bank.h"
#include "support/message_box_recorder.h"
#include "support/pak_fixture.h"
#include "support/temp_dir.h"

namespace testsupport {

class GrannyTestEnv {
public:
    GrannyTestEnv() { ResetAll(); }
    ~GrannyTestEnv() { ResetAll(); }
    GrannyTestEnv(const GrannyTestEnv&) = delete;
    GrannyTestEnv& operator=(const GrannyTestEnv&) = delete;

    // Writes "data/" + path ("/" between the parts).
    void WriteData(const std::string& path, const std::string& bytes) const { m_dir.Write("data/" + path, bytes); }
    std::string DataFile(const std::string& path) const { return m_dir.File("data/" + path); }

    MessageBoxRecorder& Boxes() { return m_boxes; }

private:
    static void ResetAll() {
        CResMgr::DestroyInstance();
        g_grannyAnimBank.FreeAll();
        SetGrannyJobNameSource(nullptr);
    }

    TempDir m_dir;
    ScopedCurrentDir m_cwd{m_dir.Path()};
    ScopedArchives m_archives;
    MessageBoxRecorder m_boxes;
};

} // namespace testsupport
