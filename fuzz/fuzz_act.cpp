// Action files through CActRes::Load (the sibling sprite "fuzz.spr" is missing, so
// versions 0x200 to 0x204 keep their offsets), then every accessor over the result.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "foundation/res_mgr.h"
#include "fuzz_support.h"
#include "graphics/formats/act_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Prepare();
    CActRes act;
    if (act.Load(fuzzsupport::WriteDataFile("sprite\\fuzz.act", data, size))) {
        volatile unsigned sink = 0;
        for (int a = -1; a <= act.GetActionCount(); ++a) {
            for (int m = -1; m <= act.GetMotionCount(a); ++m) {
                const CActMotion* motion = act.GetMotion(a, m);
                for (int c = -1; c <= motion->clipCount && c < 2000; ++c) {
                    sink = sink + static_cast<unsigned>(motion->GetClip(c).spriteIndex);
                }
            }
            sink = sink + std::bit_cast<std::uint32_t>(act.GetDelay(a)) +
                   static_cast<unsigned char>(act.GetEventName(a)[0]);
        }
    }
    CResMgr::GetInstance().UnloadAll();
    return 0;
}
