// The action reader on any input (its sibling sprite is missing, so versions 0x200 to
// 0x204 keep their offsets), then every accessor over the result.
#include <cstddef>
#include <cstdint>

#include "foundation/res_mgr.h"
#include "fuzz_support.h"
#include "graphics/formats/act_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CActRes act;
    if (act.Load(fuzzsupport::WriteInput("fuzz.act", data, size))) {
        double sum = 0.0;
        for (int a = -1; a <= act.GetActionCount(); ++a) {
            for (int m = -1; m <= act.GetMotionCount(a); ++m) {
                const CActMotion* motion = act.GetMotion(a, m);
                for (int c = -1; c <= motion->clipCount && c < 2000; ++c) {
                    sum += motion->GetClip(c).spriteIndex;
                }
            }
            sum += act.GetEventName(a)[0];
            if (act.GetDelay(a) > 0.0f) {
                sum += 1.0;
            }
        }
        fuzzsupport::Keep(sum);
    }
    CResMgr::GetInstance().UnloadAll();
    return 0;
}
