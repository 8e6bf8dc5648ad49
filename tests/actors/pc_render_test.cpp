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
#include "locale/client_info.h"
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
    // A width without a name comes back as its digits, so a test can expect an extra picture by
    // size, such as "20" for the replacing head, and a failure shows the odd width.
    default: return std::to_string(width);
    }
}

// Draws a character into the lists of g_renderer and reads back which pictures landed there, in
// order. A test changes the fixture's layers first, then calls Write to put the files down, Dress
// to load them, and Drawn for one frame. A change to the layer members after Write would not reach
// the files.
class PcRenderTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        InitTrigTables();
        // Layer depth offsets depend on this global distance, so it is fixed before drawing; 400
        // lies beyond the 320 at which the near offsets end.
        g_spriteViewDistance = 400.0f;
        // The accessory id, the layer and the direction.
        UseScript("function GetLayerPriority(id, layer, dir) return priorities[id] or -1 end\n"
                  "priorities[11] = 5\npriorities[12] = 2\n");
    }
    void TearDown() override {
        // The lists hold plain pointers to primitives, so they are emptied while the renderer
        // still exists, before the base class takes its setup down.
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
        // The id goes in before the look, because the look can depend on the account: the staff
        // test lists this same number before dressing and gets another body.
        pc.m_id = 2000001;
        pc.SetSex(kSex);
        pc.SetPcAppearance(look, pc.m_effectState);
        pc.SetRobe(kRobe, 0);
        pc.m_pos = C3dVector{0.0f, 0.0f, 100.0f};
        // The tests compare whole lists, so a shadow must not add entries of its own.
        pc.m_hasShadow = 0;
    }

    // The quads of one frame, named by their width at the character's scale, per list.
    std::vector<std::string> Drawn(CPc& pc, CRenderer::List list) {
        // Without this a second call in the same test would also count the quads of the frame
        // before.
        g_renderer->ClearLists();
        pc.RenderLayers(g_identityMatrix, 0);
        float x = 0.0f;
        float y = 0.0f;
        // Projection shrinks or enlarges the quads, so the scale at the character's position is
        // needed to get back to picture widths.
        const float scale = g_renderer->ScaleByFocal(g_renderer->ProjectPoint(pc.m_pos, g_identityMatrix, &x, &y));
        std::vector<std::string> names;
        for (const CRenderer::Entry& entry : g_renderer->GetLists()[list]) {
            const auto* quad = static_cast<const CScreenQuad*>(entry.prim);
            // A quad spans its scaled width plus one pixel, and the sign drops out for a mirrored
            // one. At scale 2 the body spans 33 pixels: (33 - 1) / 2 = 16, named "body".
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

    // The same character is drawn again without being dressed anew, so the script's answer has to
    // be taken at draw time. With the robe no longer on top, its pass moves in front of the
    // body's.
    UseScript("robeOnTop = false\n");
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"robe", "body", "head"}));
}

TEST_F(PcRenderTest, ATableNamingNeitherHeadNorBodyDrawsEachOnceWithTheHeadInFront) {
    // None of the five numbers is 0 or 1, so neither of the first two priorities finds a layer.
    // They must be set before Write, which puts them into the table file.
    m_imfPriorities = {5, 6, 2, 3, 4};
    Write();
    CPc pc;
    Dress(pc);
    pc.SetRobe(0, 0);
    // Not the body twice without a head: the usual order, head first.
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"head", "body"}));
}

// The weapon layer holds valid files throughout, so its absence comes from the act or the costume
// and not from a failed load.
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
        // Acts come in groups of eight, one per direction, and the base is the first of its group:
        // act 31 gives 31 - 7 = 24. Act 31 is the last one before the weapon acts tested below.
        pc.m_baseAction = act - act % 8;
        pc.m_curAction = act;
        EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "head"})) << act;
    }
    pc.m_baseAction = 32;
    pc.m_curAction = 32;
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "head", "weapon"}));
    // The act stays at 32, where the weapon was just drawn, so the costume alone takes it away.
    pc.SetCostumeFlag(1);
    EXPECT_EQ(pc.GetLayerActName(CPc::kShield), "") << "the shield layer is emptied";
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "head"}));
}

TEST_F(PcRenderTest, AnActIndexPastALayersActionsEndsTheWholeDraw) {
    Write();
    CActWriterFile shortAct;
    shortAct.version = 0x205;
    // Eight actions make 0 to 7 valid, which puts act 8 just past the end.
    shortAct.actions.assign(8, {Motion({Clip(0, -2, -4, 4, 4)}, 0, 0)});
    m_env.WriteData("sprite\\short.act", WriteAct(shortAct));
    // Written for its sprite alone; the act beside it has no motions and is not used.
    WriteLayer("unused.act", "short.spr", Layer{{{4, 4}}, charactertest::kMagenta, {}, {}});
    // The act file was put down directly with WriteData, so remembered path lookups are dropped
    // before the layer asks for it by name.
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
    // The 4-wide picture in accessory 2 reads as "weapon" here. It comes before gear1 because
    // accessory 12 has priority 2 and accessory 11 has 5.
    EXPECT_EQ(Drawn(pc, CRenderer::kTranslucent), (Names{"weapon", "gear1"}))
        << "within its actions the 4-wide layer draws";
}

// Draws once, spoils what a lookup by name would find, then draws again and expects the same
// picture. Only references held by the character can pass the second draw.
TEST_F(PcRenderTest, TheRobeAndLayerTableAreHeldByTheCharacterNotLookedUpEachFrame) {
    Write();
    CPc pc;
    Dress(pc);
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "robe", "head"}));
    // Unheld resources leave the cache, and the robe's and the table's files go bad: a
    // lookup by name would now find nothing to draw.
    for (const char* type : {"spr", "act", "imf"}) {
        CResMgr::GetInstance().UnloadType(type);
    }
    CUIResourceMgr& paths = *CUIResourceMgr::GetInstance();
    // The robe has two files, one for each kind, and both are spoiled so that neither can be read
    // again.
    for (int kind : {0, 1}) {
        m_env.WriteData("sprite\\" + paths.GetRobePath(kind, kJob, kSex, kRobe), "bad");
    }
    m_env.WriteData("imf\\" + paths.GetImfPath(kJob, kSex, kHead), "bad");
    platform::ClearPathCache();
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "robe", "head"}));
}

} // namespace

namespace {

TEST_F(PcRenderTest, AClipNamingAMissingImageDropsOnlyThatLayer) {
    m_gear[0].motions = {Motion({Clip(3, -4, -4, 8, 4)}, 0, 0)}; // image 3 of a one-image sheet
    Write();
    CPc pc;
    Dress(pc);
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "robe", "head"}));
    // The broken sheet belongs to accessory 1. Accessory 2 still draws, unlike after an act index
    // past the end, which stops the layers that follow.
    EXPECT_EQ(Drawn(pc, CRenderer::kTranslucent), (Names{"gear2"}));
}

TEST_F(PcRenderTest, AStaffAccountShowsTheStaffBodyAndWeaponAndNoGlow) {
    // 인간족\몸통\남\운영자_남 and 인간족\운영자\운영자_남_검 (the sex is 1).
    const std::string body = "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xF6\xC5\xEB\\\xB3\xB2\\\xBF\xEE\xBF\xB5\xC0\xDA_\xB3\xB2";
    const std::string weapon =
        "\xC0\xCE\xB0\xA3\xC1\xB7\\\xBF\xEE\xBF\xB5\xC0\xDA\\\xBF\xEE\xBF\xB5\xC0\xDA_\xB3\xB2_\xB0\xCB";
    Write();
    // The staff body is made 4 wide, not 16, so that the drawn list tells it from the usual body.
    WriteLayer(body + ".Act", body + ".Spr",
               Layer{{{4, 4}}, charactertest::kMagenta, {Motion({Clip(0, -2, -4, 4, 4)}, 0, 0)}, {}});
    WriteLayer(weapon + ".Act", weapon + ".Spr", m_gear[0]);
    WriteLayer("glow.act", "glow.spr", m_gear[0]);
    // The account has to be listed before Dress, since the body files are chosen while dressing.
    g_clientInfo.YellowAids.push_back(2000001);
    CPc pc;
    Dress(pc);
    EXPECT_NE(pc.GetLayerActName(CPc::kBody).find("\xBF\xEE\xBF\xB5\xC0\xDA_"), std::string::npos)
        << pc.GetLayerActName(CPc::kBody);
    // No file called any.spr is written. The call succeeds because the staff weapon's sprite is
    // loaded in place of the name given, as the next check on the layer's name shows.
    EXPECT_NE(pc.SetLayerSpr(CPc::kWeapon, "any.spr"), nullptr);
    EXPECT_NE(pc.GetLayerSprName(CPc::kWeapon).find("\xB0\xCB"), std::string::npos);
    // The file exists and loads for accessory 1 below, so the null result comes from the glow
    // layer of a staff account refusing it.
    EXPECT_EQ(pc.SetLayerAct(CPc::kGlow, "glow.act"), nullptr);
    EXPECT_EQ(pc.GetLayerAct(CPc::kGlow), nullptr);
    EXPECT_NE(pc.SetLayerAct(CPc::kAccessory1, "glow.act"), nullptr) << "other layers take the given file";
    pc.SetRobe(0, 0);
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"weapon", "head"})) << "the 4-wide staff body";
}

} // namespace

namespace {

TEST_F(PcRenderTest, AHeadClipWithoutAnImageDropsTheHeadAndTheAccessoriesAfterIt) {
    // Both clips of the head's motion are without an image, so the head has nothing to attach the
    // accessories to.
    m_headLayer.motions = {Motion({charactertest::NoClip(), charactertest::NoClip()}, 0, 0)};
    Write();
    CPc pc;
    Dress(pc);
    pc.SetRobe(0, 0);
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body"}));
    EXPECT_TRUE(Drawn(pc, CRenderer::kTranslucent).empty());
}

TEST_F(PcRenderTest, SpecialAccountsShowTheBodyOnly) {
    Write();
    g_clientInfo.ServiceType = 0;
    CPc pc;
    Dress(pc);
    pc.SetRobe(0, 0);
    // The id changes after dressing, so the full look is loaded and its other layers are left out
    // while drawing.
    pc.m_id = 2919550;
    g_renderer->ClearLists();
    // Goes through Render, where Drawn calls RenderLayers directly, so the width is worked out
    // here by the same formula.
    pc.Render(g_identityMatrix);
    float x = 0.0f;
    float y = 0.0f;
    const float scale = g_renderer->ScaleByFocal(g_renderer->ProjectPoint(pc.m_pos, g_identityMatrix, &x, &y));
    const auto& quads = g_renderer->GetLists()[CRenderer::kCutOutSprites];
    ASSERT_EQ(quads.size(), 1u);
    const auto* body = static_cast<const CScreenQuad*>(quads[0].prim);
    EXPECT_NEAR((body->quad[1].x - body->quad[0].x - 1.0f) / scale, 16.0f, 0.5f);
    EXPECT_TRUE(g_renderer->GetLists()[CRenderer::kTranslucent].empty()) << "no accessories";
    // The control: the same character under the ordinary id gets its head back.
    pc.m_id = 2000001;
    g_renderer->ClearLists();
    pc.Render(g_identityMatrix);
    EXPECT_EQ(g_renderer->GetLists()[CRenderer::kCutOutSprites].size(), 2u) << "body and head";
}

} // namespace

namespace {

TEST_F(PcRenderTest, Accessory331ReplacesTheHeadAndALayerOfTheSameFilesIsNotDrawnAgain) {
    Write();
    // 악세사리\남\남_모히칸: the replacing head for the game state's sex 1, 20 wide.
    const std::string stem = "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE\\\xB3\xB2\\\xB3\xB2_\xB8\xF0\xC8\xF7\xC4\xAD";
    WriteLayer(stem + ".act", stem + ".spr",
               Layer{{{20, 6}},
                     charactertest::kMagenta,
                     {Motion({Clip(0, -10, -6, 20, 6), Clip(0, -10, -6, 20, 6)}, 0, 0)},
                     {}});
    g_gameState.m_sex = 1;
    CPc pc;
    Dress(pc);
    pc.SetRobe(0, 0);
    // Set directly, so the accessory 1 layer keeps its old files and only the id asks for the
    // replacement.
    pc.m_accessory[0] = 331;
    ASSERT_NE(pc.SetLayerAct(CPc::kAccessory2, stem + ".act"), nullptr);
    ASSERT_NE(pc.SetLayerSpr(CPc::kAccessory2, stem + ".spr"), nullptr);
    // The head's place is taken by the 20-wide picture, which NameOf gives as its number.
    EXPECT_EQ(Drawn(pc, CRenderer::kCutOutSprites), (Names{"body", "20"}));
    EXPECT_TRUE(Drawn(pc, CRenderer::kTranslucent).empty()) << "accessory 2 holds the head's files";
}

} // namespace
