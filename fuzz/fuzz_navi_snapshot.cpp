// The route guide's navigation block as a replay file hands it over: any bytes must
// restore without reading outside them, reach no further than their end, and leave a
// guide whose own block restores the same results. A restore closes the navigation
// window and a guiding block opens it again; the closed one goes at the manager's next
// frame, so each input ends with that frame's late deletion, or every closed window
// would stay queued for the whole run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

void FillMaps() {
    if (g_naviMgr.GetMapCount() != 0) {
        return;
    }
    auto* alpha = new CNavi_ObjectList(0, "alpha", "Alpha", 100, 100, 5001);
    auto* beta = new CNavi_ObjectList(1, "beta", "Beta", 100, 100, 5001);
    alpha->AddNpc(new CNavi_Object(100, 50, "Smith", "smith", 10, 10, alpha));
    alpha->AddMonster(new CNavi_Object(300, 1002, "Bat", "BAT", 5, 0, alpha));
    alpha->AddLink(new CNavi_Link(200, 45, "east gate", "", 30, 20, alpha, beta, 5, 20));
    g_naviMgr.AddMap(alpha);
    g_naviMgr.AddMap(beta);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FillMaps();
    const int reached = g_naviMgr.RestoreReplaySnapshot(data, size);
    if (reached < -1 || (reached > 0 && static_cast<std::size_t>(reached) > size)) {
        std::fprintf(stderr, "the restore reached past the block\n");
        std::abort();
    }
    const int results = g_naviMgr.GetResultCount();
    const std::size_t route = g_naviMgr.route.size();
    const std::vector<BYTE> block = g_naviMgr.MakeReplaySnapshot();
    if (g_naviMgr.RestoreReplaySnapshot(block) != static_cast<int>(block.size()) ||
        g_naviMgr.GetResultCount() != results || g_naviMgr.route.size() != route) {
        std::fprintf(stderr, "the guide's own block restores differently\n");
        std::abort();
    }
    g_windowMgr.DeletePendingWindows();
    return 0;
}
