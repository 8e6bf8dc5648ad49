// The registry rows of the effects shown on and around actors: which class each type
// makes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/particles/effect_mgr.h"
#include "effects/particles/energy_orb_effect.h"
#include "effects/particles/falling_star_effect.h"
#include "effects/particles/luck_coin_effect.h"
#include "effects/particles/meteor_effect.h"
#include "effects/particles/norvale_control_effect.h"
#include "effects/particles/rotate_item_effect.h"
#include "effects/particles/scatter_effect.h"
#include "effects/particles/soul_collect_effect.h"
#include "effects/particles/sprite_anim_effects.h"
#include "effects/particles/sprite_effect.h"
#include "effects/particles/sun_stance_effect.h"
#include "effects/particles/throw_item_effect.h"
#include "support/message_box_recorder.h"

namespace fxtest {
namespace {

// Uses dynamic_cast, so an object of a derived class also counts as T, and a null pointer gives
// false. A type that makes nothing therefore fails the positive rows below and passes the negative
// loop.
template <class T> bool Is(const CEffect* effect) { return dynamic_cast<const T*>(effect) != nullptr; }

TEST(ActorEffectRows, EachTypeMakesItsClass) {
    testsupport::MessageBoxRecorder boxes;
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    const struct {
        std::vector<int> types;
        // A plain function pointer is enough because the one lambda in the table captures nothing.
        // Type 1100 needs that lambda: Is<CThornSpearEffect> alone would also accept any class
        // derived from it, so CWildSpiritEffect is ruled out by name.
        bool (*isClass)(const CEffect*);
    } rows[] = {
        {{990, 1151, 1160, 1211, 1213, 1231, 1237, 1242, 1377, 1419, 1617, 1619}, Is<CSpriteEffect>},
        {{1110}, Is<CRootBindEffect>},
        {{1097}, Is<CFishFeastEffect>},
        {{1096}, Is<CSpiritOrbEffect>},
        {{1100}, [](const CEffect* e) { return Is<CThornSpearEffect>(e) && !Is<CWildSpiritEffect>(e); }},
        {{1128}, Is<CWildSpiritEffect>},
        {{1099, 1106, 1111, 1112}, Is<CMeteorEffect>},
        {{1002}, Is<CScatterEffect>},
        {{1140}, Is<CFallingStarEffect>},
        {{1201}, Is<CNorvaleControlEffect>},
        {{228, 735, 736, 737, 738, 1005}, Is<CEnergyOrbEffect>},
        {{1135}, Is<CLuckCoinEffect>},
        {{1214, 1215, 1216, 1217}, Is<CSunStanceEffect>},
        {{1225}, Is<CSoulCollectEffect>},
        {{298, 299, 308, 539, 541, 600, 613, 614, 615, 616, 914, 980, 981, 982, 983, 989}, Is<CThrowItemEffect>},
        {{984}, Is<CRotateItemEffect>},
    };
    for (const auto& row : rows) {
        for (const int type : row.types) {
            // The caller owns what CreateByType returns, so each object is deleted before the next
            // type is made. The failure message prints the type number, since a row can hold many.
            CEffect* made = CEffectMgr::GetInstance()->CreateByType(type);
            EXPECT_TRUE(row.isClass(made)) << type;
            delete made;
        }
    }
    // These numbers border on listed ones, such as 1150 below 1151, 300 above 299 and 985 above
    // 984. A range drawn one too wide would make one of the three classes here. Null or any other
    // class passes.
    for (const int type : {1150, 1161, 1210, 1218, 1230, 1238, 1241, 1243, 1616, 1620, 297, 300, 612, 617, 979, 985}) {
        CEffect* made = CEffectMgr::GetInstance()->CreateByType(type);
        EXPECT_FALSE(Is<CSpriteEffect>(made) || Is<CThrowItemEffect>(made) || Is<CRotateItemEffect>(made)) << type;
        delete made;
    }
    CEffectMgr::DestroyInstance();
}

} // namespace
} // namespace fxtest
