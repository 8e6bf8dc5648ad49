// The ribbon effects that no effect type creates: no registered type makes any of them.
#include <gtest/gtest.h>

#include "effects/particles/effect_mgr.h"
#include "effects/particles/map_magic_zone_effect.h"
#include "effects/particles/rainbow_effect.h"
#include "effects/particles/red_line_effect.h"
#include "effects/particles/saint_casting_effect.h"
#include "effects/particles/volcano_effect.h"
#include "support/message_box_recorder.h"

namespace fxtest {
namespace {

bool IsUnregisteredRibbonClass(const CEffect* e) {
    return dynamic_cast<const CMapMagicZoneEffect*>(e) != nullptr || dynamic_cast<const CRainbowEffect*>(e) != nullptr ||
           dynamic_cast<const CRedLineEffect*>(e) != nullptr || dynamic_cast<const CSaintCastingEffect*>(e) != nullptr ||
           dynamic_cast<const CVolcanoEffect*>(e) != nullptr;
}

class UnregisteredRibbonEffects : public ::testing::Test {
protected:
    void TearDown() override { CEffectMgr::DestroyInstance(); }
    testsupport::MessageBoxRecorder m_boxes;
};

TEST_F(UnregisteredRibbonEffects, NoRegisteredTypeCreatesThem) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    int created = 0;
    int ribbons = 0;
    // Past the hat effects' base, and the types the classes answer to when launched.
    for (int type = 0; type <= CEffectMgr::kHatTypeBase + 1000; ++type) {
        if (!mgr.IsRegisteredType(type)) {
            continue;
        }
        CEffect* made = mgr.CreateByType(type);
        created += made != nullptr ? 1 : 0;
        if (IsUnregisteredRibbonClass(made)) {
            ++ribbons;
            ADD_FAILURE() << type;
        }
        delete made;
    }
    EXPECT_GT(created, 200);
    EXPECT_EQ(ribbons, 0);
}

} // namespace
} // namespace fxtest
