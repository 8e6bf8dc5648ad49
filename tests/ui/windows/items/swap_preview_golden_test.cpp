// The swap panel's paper doll and the equipment preview's figure from sprite files our
// writers made: the panel dresses the figure in the set's head gears and garment through
// the one layered figure the equipment window uses (equal priorities drawn middle, top,
// lower), and the preview composes the player's look into its texture. Both are held
// against golden images.
#include <gtest/gtest.h>

#include <memory>

#include "actors/player.h"
#include "gamedata/item_text_tables.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "state/game_state.h"
#include "support/golden_image.h"
#include "support/window_families.h"
#include "support/window_picture.h"
#include "ui/framework/character_fixture.h"
#include "ui/framework/character_render.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/paper_doll.h"
#include "ui/windows/items/ui_preview_equip_wnd.h"
#include "ui/windows/items/ui_swap_equipment_wnd.h"
#include "world/world.h"

namespace {

using charactertest::CharacterTest;
using charactertest::Clip;
using charactertest::Layer;
using charactertest::Motion;
using charactertest::NoClip;

// Written as 0xRRGGBB with each channel either 00 or FF, the form to which the tests round a pixel
// before comparing it.
constexpr DWORD kBlue = 0x0000FF;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kYellow = 0xFFFF00;
constexpr DWORD kGreen = 0x00FF00;

SItemRecord InSet(int index, int lookId, int slot) {
    SItemRecord item;
    // Clearing first gives the fields not set below a defined value. Item ids merely have to
    // differ: index 3 becomes 2203, and slot 9 becomes the mask 0x200.
    item.Clear();
    item.index = index;
    item.SetItemId(2200 + index);
    item.type = 4;
    item.count = 1;
    item.identified = 1;
    item.location = 1u << slot;
    item.wearLocation = 1u << slot;
    item.lookId = static_cast<std::uint32_t>(lookId);
    return item;
}

// Draws the panel on its own, without the equipment window, over the sprite layers of the base
// fixture. A test may change gears, layers and tables first, then calls Write and UseScript, and
// draws last.
class SwapPreviewFigureTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // The names beside the slots come from the (empty) item tables: "Unknown Item".
        LoadItemTextTables();
        // The panel's figure takes job, sex and head from the game state; the preview test sets
        // the same three on the player instead.
        g_gameState.m_job = kJob;
        g_gameState.m_sex = kSex;
        g_gameState.m_headStyle = kHead;
        // Cyan is none of the colours the pixel checks expect, so a robe drawn over a sampled
        // point would fail them.
        m_robeLayer = Layer{{{24, 20}}, charactertest::kCyan, {Motion({Clip(0, -12, -22, 24, 20)}, 0, 0)}, {}};
    }
    void TearDown() override {
        // The panel goes first, while the item tables and the base fixture it was drawn with still
        // stand.
        m_panel.reset();
        ResetItemTextTables();
        CharacterTest::TearDown();
    }

    // The panel with the first set holding the three head gears and the robe, drawn once.
    UISwapEquipmentWnd& DrawPanel() {
        // The gear array runs lower, top, middle, which are slots 0, 8 and 9; the robe goes to
        // slot 2.
        g_gameState.PutSwapEquipSet1Item(InSet(1, m_figureGear[0], 0));
        g_gameState.PutSwapEquipSet1Item(InSet(2, m_figureGear[1], 8));
        g_gameState.PutSwapEquipSet1Item(InSet(3, m_figureGear[2], 9));
        g_gameState.PutSwapEquipSet1Item(InSet(4, m_figureRobe, 2));
        // Later calls reuse the same panel, so a test can change the script and draw again.
        if (m_panel == nullptr) {
            m_panel = std::make_unique<UISwapEquipmentWnd>();
            m_panel->SetSetKind(1);
            m_panel->Create(UISwapEquipmentWnd::kWidth, UISwapEquipmentWnd::kHeight);
        }
        // Between two calls perhaps nothing but the script has changed, so the whole panel is
        // marked for redrawing.
        m_panel->InvalidateAll();
        m_panel->UpdateSurface(1);
        return *m_panel;
    }

    DWORD At(int x, int y) const {
        // Needs a panel, so DrawPanel must have run before.
        const testsupport::Picture picture = testsupport::WindowPicture(*m_panel);
        const DWORD pixel = picture.At(x, y);
        DWORD rgb = 0;
        for (int shift : {0, 8, 16}) {
            // Rounds each channel to 00 or FF and drops the alpha, so small colour losses do not
            // matter: 0xFF1008F0 becomes 0x0000FF, blue.
            rgb |= ((pixel >> shift) & 0xFF) >= 0x80 ? 0xFFu << shift : 0;
        }
        return rgb;
    }

    std::unique_ptr<UISwapEquipmentWnd> m_panel;
};

// The figure stands on (141, 126): the head gears all cover (141, 105).
TEST_F(SwapPreviewFigureTest, ThePanelsDollDrawsEqualPrioritiesMiddleTopLower) {
    // The colour names the gear drawn last: blue the lower, yellow the top, white the middle.
    // Equal priorities leave blue uppermost; giving look 12 the highest number brings yellow up.
    const struct {
        const char* priorities;
        DWORD top;
    } cases[] = {
        {"", kBlue},
        {"priorities = {[11] = 1, [12] = 1, [13] = 1}", kBlue},
        {"priorities = {[11] = 0, [12] = 1, [13] = 2}", kWhite},
        {"priorities = {[11] = 0, [13] = 1, [12] = 2}", kYellow},
    };
    Write();
    for (const auto& c : cases) {
        // The empty table comes first so that the case without a line of its own still defines
        // one; in the other cases the later assignment replaces it.
        UseScript("robeOnTop = false\npriorities = {}\n" + std::string(c.priorities));
        DrawPanel();
        EXPECT_EQ(At(141, 105), c.top) << c.priorities;
        EXPECT_EQ(At(141, 97), kGreen) << "the head on the body's attach point";
    }
    EXPECT_EQ(m_panel->GetLowerHeadView(), kAccessory1);
    EXPECT_EQ(m_panel->GetTopHeadView(), kAccessory2);
    EXPECT_EQ(m_panel->GetMiddleHeadView(), kAccessory3);
    EXPECT_EQ(m_panel->GetGarmentView(), kRobe);
}

TEST_F(SwapPreviewFigureTest, ThePanelsDressedDollLooksAsItDid) {
    // Three different priorities fix the drawing order, so the image does not depend on how ties
    // are settled.
    UseScript("robeOnTop = false\npriorities = {[11] = 0, [12] = 1, [13] = 2}");
    Write();
    UISwapEquipmentWnd& panel = DrawPanel();
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(panel),
                                           TESSARAN_FIXTURE_DIR "/ui/swap_panel_paper_doll.png", {3, 60, false}));
}

TEST_F(SwapPreviewFigureTest, ThePreviewComposesThePlayersLookIntoItsTexture) {
    // The gears and their names are replaced before Write, so that the sprite files are made for
    // these looks.
    m_figureGear[0] = 1267;
    m_figureGear[1] = 495;
    m_figureGear[2] = 873;
    m_tables.accessory[1267] = "_gear_low";
    m_tables.accessory[495] = "_gear_top";
    m_tables.accessory[873] = "_gear_mid";
    // Each clip starts half its width to the left, for example -20 for a width of 40, which
    // centres the layers on one line.
    m_body = Layer{{{40, 60}}, charactertest::kRed, {Motion({Clip(0, -20, -60, 40, 60)}, 0, -50)}, {}};
    m_headLayer = Layer{{{24, 24}}, charactertest::kGreen, {Motion({NoClip(), Clip(0, -12, -24, 24, 24)}, 0, 0)}, {}};
    m_gear[0] = Layer{{{20, 8}}, charactertest::kBlue, {Motion({Clip(0, -10, -8, 20, 8)}, 0, 0)}, {}};
    m_gear[1] = Layer{{{16, 12}}, charactertest::kYellow, {Motion({Clip(0, -8, -34, 16, 12)}, 0, 0)}, {}};
    m_gear[2] = Layer{{{28, 6}}, charactertest::kWhite, {Motion({Clip(0, -14, -16, 28, 6)}, 0, 0)}, {}};
    Write();
    UseScript("priorities = {[1267] = 1, [495] = 3, [873] = 2}\nrobeOnTop = false");
    g_windowMgr.Reset();
    g_windowMgr.SetScreenSize(640, 480);
    // MakeWindow finds the preview by its window id, so the window classes are registered anew
    // before the mode runs.
    ClearWindowClasses();
    RegisterGameWindowFamilies();
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        CPlayer* player = mode.GetWorld()->player;
        ASSERT_NE(player, nullptr);
        player->m_sentJob = kJob;
        player->m_sex = kSex;
        player->m_headStyle = kHead;
        // The same order as the gear array: lower, top, middle. The preview reads these from the
        // player and not from a swap set.
        player->m_accessory[0] = 1267;
        player->m_accessory[1] = 495;
        player->m_accessory[2] = 873;
        auto* window = dynamic_cast<UIPreviewEquipWnd*>(g_windowMgr.MakeWindow(WID_PREVIEWEQUIPWND));
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->GetRenderer(), nullptr);
        for (int frame = 0; frame < 2; ++frame) {
            g_windowMgr.OnProcess();
            g_windowMgr.RenderWindows();
        }
        ASSERT_NE(window->GetRenderTexture(), nullptr);
        testsupport::Picture texture;
        ASSERT_TRUE(testsupport::ReadSurface(window->GetRenderTexture()->GetSurface(), &texture));
        testsupport::Picture part;
        // Just the window's own area is copied from the texture's top left corner, so the
        // comparison does not depend on the size of the whole texture.
        part.width = UIPreviewEquipWnd::kWidth;
        part.height = UIPreviewEquipWnd::kHeight;
        int figure = 0;
        for (int y = 0; y < part.height; ++y) {
            for (int x = 0; x < part.width; ++x) {
                const DWORD pixel = texture.At(x, y);
                // The unrounded pixel goes to the golden comparison; the rounded one below serves
                // the head count alone.
                part.pixels.push_back(pixel);
                DWORD rgb = 0;
                for (int shift : {0, 8, 16}) {
                    rgb |= ((pixel >> shift) & 0xFF) >= 0x80 ? 0xFFu << shift : 0;
                }
                figure += rgb == kGreen ? 1 : 0;
            }
        }
        // The head is 24 by 24, 576 pixels, and gears may hide part of it, so the limit is low. It
        // reports an empty texture plainly, apart from the image comparison.
        EXPECT_GT(figure, 30) << "the head is in the texture";
        EXPECT_TRUE(
            testsupport::MatchesGolden(part, TESSARAN_FIXTURE_DIR "/ui/preview_equip_figure.png", {3, 40, false}));
        // The windows are dropped while the game mode and its player still exist.
        g_windowMgr.Reset();
    });
}

} // namespace
