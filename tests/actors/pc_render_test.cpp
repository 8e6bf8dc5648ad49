// Drawing of player characters: layer order, accessories by script priority, the robe's
// passes, weapons only in weapon acts, the costume look and the held robe files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/pc.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/win32/path_map.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "ui/framework/character_fixture.h"
#include "world/view.h"

namespace {

using charactertest::CharacterTest;
using charactertest::Clip;
using charactertest::Layer;
using charactertest::Motion;

// Widths of the fixture's pictures: body 16, head 10, gear 8, 6 and 12, robe 14; the
// weapon written here is 4 wide.
std::string NameOf(int width) {
    switch (width) {
    case 16: return "body";
    case 10: return "head";
    case 8: return "gear1";
    case 6: return "gear2";
    case 12: return "gear3";
    case 14: return "robe";
    case 4: return "weapon";
    default: return std::to_string(width);
    }
}

class PcRenderTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        InitTrigTables();
        g_spriteViewDistance = 400.0f;
        // The accessory id, the layer and the direction.
        UseScript("function GetLayerPriority(id, layer, dir) return priorities[id] or -1 end\n"
                  "priorities[11] = 5\npriorities[12] = 2\n");
    }
    void TearDown() override {
        if (g_renderer != nullptr) {
            g_renderer->ClearLists();
        }
        CharacterTest::TearDown();
    }

    // A character of the fixture's look at the centre of the screen, facing the viewer.
    void Dress(CPc& pc) {
        SPcAppearance look;
        look.job = kJob;
        look.sex = kSex;
        look.headStyle = kHead;
        look.accessory1 = kAccessory1;
        look.accessory2 = kAccessory2;
        look.accessory3 = kAccessory3;
        pc.m_id = 2000001;
        pc.SetSex(kSex);
        pc.SetPcAppearance(look);
        pc.SetRobe(kRobe, 0);
        pc.m_pos = C3dVector{0.0f, 0.0f, 100.0f};
        pc.m_hasShadow = 0;
    }

    // The quads of one frame, named by their width at the character's scale, per list.
    std::vector<std::string> Drawn(CPc& pc, CRenderer::List list) {
        g_renderer->ClearLists();
        pc.RenderLayers(g_identityMatrix, 0);
        float x = 0.0f;
        float y = 0.0f;
        const float scale = g_renderer->ScaleByFocal(g_renderer->ProjectPoint(pc.m_pos, g_identityMatrix, &x, &y));
        std::vector<std::string> names;
        for (const CRenderer::Entry& entry : g_renderer->GetList(list)) {
            const auto* quad = static_cast<const CScreenQuad*>(entry.prim);
            const float width = (std::fabs(quad->quad[1].x - quad->quad[0].x) - 1.0f) / scale;
            names.push_back(NameOf(static_cast<int>(std::lround(width))));
        }
        return names;
    }

    using Names = std::vector<std::string>;
};

TEST_F(PcRenderTest, LayersFollowTheTableAndAccessoriesComeLastByScriptPriority) {
    Write();
    CPc pc;
    Dress(pc);
    // The fixture's table puts the body at priority 1: body first, then the head; the robe
    // is drawn right after the body when its script says it is on top.
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "robe", "head"}));
    // Accessory 13 has no priority and is not drawn; 12 (priority 2) before 11 (priority 5).
    EXPECT_EQ(Drawn(pc, CRenderer::kTranslucent), (Names{"gear2", "gear1"}));

    UseScript("robeOnTop = false\n");
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"robe", "body", "head"}));
}

TEST_F(PcRenderTest, ATableNamingNeitherHeadNorBodyDrawsEachOnceWithTheHeadInFront) {
    m_imfPriorities = {5, 6, 2, 3, 4};
    Write();
    CPc pc;
    Dress(pc);
    pc.SetRobe(0, 0);
    // Not the body twice without a head: the usual order, head first.
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"head", "body"}));
}

TEST_F(PcRenderTest, WeaponsShowOnlyInWeaponActsAndNotInACostume) {
    Write();
    WriteLayer("weapon_a.act", "weapon_a.spr",
               Layer{{{4, 4}}, charactertest::kMagenta, {Motion({Clip(0, -2, -4, 4, 4)}, 0, 0)}, {}});
    CPc pc;
    Dress(pc);
    pc.SetRobe(0, 0);
    ASSERT_NE(pc.SetLayerAct(CPc::kWeapon, "weapon_a.act"), nullptr);
    ASSERT_NE(pc.SetLayerSpr(CPc::kWeapon, "weapon_a.spr"), nullptr);
    for (int act : {0, 8, 31}) {
        pc.m_baseAction = act - act % 8;
        pc.m_curAction = act;
        EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "head"})) << act;
    }
    pc.m_baseAction = 32;
    pc.m_curAction = 32;
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "head", "weapon"}));
    pc.SetCostumeFlag(1);
    EXPECT_EQ(pc.GetLayerActName(CPc::kShield), "") << "the shield layer is emptied";
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "head"}));
}

TEST_F(PcRenderTest, AnActIndexPastALayersActionsEndsTheWholeDraw) {
    Write();
    CActWriterFile shortAct;
    shortAct.version = 0x205;
    shortAct.actions.assign(8, {Motion({Clip(0, -2, -4, 4, 4)}, 0, 0)});
    m_env.WriteData("sprite\\short.act", WriteAct(shortAct));
    WriteLayer("unused.act", "short.spr", Layer{{{4, 4}}, charactertest::kMagenta, {}, {}});
    platform::ClearPathCache();
    CPc pc;
    Dress(pc);
    pc.SetRobe(0, 0);
    ASSERT_NE(pc.SetLayerAct(CPc::kAccessory2, "short.act"), nullptr);
    pc.SetLayerSpr(CPc::kAccessory2, "short.spr");
    pc.m_baseAction = 8;
    pc.m_curAction = 8;
    // The order is body, head, accessory 3, accessory 2: the short layer stops the rest.
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "head"}));
    EXPECT_TRUE(Drawn(pc, CRenderer::kTranslucent).empty()) << "no queued accessory after the stop";
    pc.m_baseAction = 0;
    pc.m_curAction = 0;
    EXPECT_EQ(Drawn(pc, CRenderer::kTranslucent), (Names{"weapon", "gear1"}))
        << "within its actions the 4-wide layer draws";
}

TEST_F(PcRenderTest, TheRobeAndLayerTableAreHeldByTheCharacterNotLookedUpEachFrame) {
    Write();
    CPc pc;
    Dress(pc);
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "robe", "head"}));
    // Unheld resources leave the cache, and the robe's and the table's files go bad: a
    // lookup by name would now find nothing to draw.
    CResMgr::GetInstance().UnloadUnlocked();
    CUIResourceMgr& paths = *CUIResourceMgr::GetInstance();
    for (int kind : {0, 1}) {
        m_env.WriteData("sprite\\" + paths.GetRobePath(kind, kJob, kSex, kRobe), "bad");
    }
    m_env.WriteData("imf\\" + paths.GetImfPath(kJob, kSex, kHead), "bad");
    platform::ClearPathCache();
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "robe", "head"}));
}

} // namespace
