// The equipment preview in the real game mode: the head layers a previewed item takes
// and clears by its location (costume forms alike), the masks derived from the worn
// gear, eight turns, the reset to the player's own look, the window without a world, and
// the preview opened from the item card.
#include <gtest/gtest.h>

#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/character_render.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_item_collection_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"
#include "ui/windows/items/ui_preview_equip_wnd.h"
#include "world/world.h"

namespace {

using itemtest::Carried;

// The view number serves as the look and also sets the item id, so view 99 becomes item 5099. Only
// location is filled in here; a worn item needs its wearLocation set by the caller.
SItemRecord Gear(int index, std::uint32_t location, int view) {
    SItemRecord item = Carried(index, 5000 + view, 4, 1);
    item.location = location;
    item.lookId = static_cast<std::uint32_t>(view);
    return item;
}

// Each pair is a view and the mask of head locations it belongs to. The member order matters,
// because LayersOf and the case tables fill it by position: lower, upper, then middle.
struct Layers {
    int lower, lowerMask, upper, upperMask, middle, middleMask;
    bool operator==(const Layers&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints readable layers when a comparison
// fails, instead of raw bytes.
void PrintTo(const Layers& l, std::ostream* out) {
    *out << "{" << l.lower << "/" << l.lowerMask << ", " << l.upper << "/" << l.upperMask << ", " << l.middle << "/"
         << l.middleMask << "}";
}

// The accessory numbers do not follow the height on the head: 1 is lower, 2 is upper and 3 is
// middle.
Layers LayersOf(const CCharacterRender& r) {
    return {r.m_accessory1,      r.m_accessory1Slots, r.m_accessory2,
            r.m_accessory2Slots, r.m_accessory3,      r.m_accessory3Slots};
}

// The inverse of LayersOf. It writes the renderer's fields directly, so a case can start from
// layers that no earlier preview had to produce.
void SetLayers(CCharacterRender& r, const Layers& l) {
    r.m_accessory1 = l.lower;
    r.m_accessory1Slots = l.lowerMask;
    r.m_accessory2 = l.upper;
    r.m_accessory2Slots = l.upperMask;
    r.m_accessory3 = l.middle;
    r.m_accessory3Slots = l.middleMask;
}

class PreviewEquipTest : public itemtest::ItemWindowTest {
protected:
    static UIPreviewEquipWnd* Open() {
        return dynamic_cast<UIPreviewEquipWnd*>(g_windowMgr.MakeWindow(WID_PREVIEWEQUIPWND));
    }
    // The item travels as an address inside an integer argument. A temporary from Gear is enough,
    // because it lives until the whole call expression ends, after SendMsg has returned.
    static void Preview(UIPreviewEquipWnd& window, const SItemRecord& item) {
        window.SendMsg(nullptr, UIPreviewEquipWnd::UIM_PREVIEWITEM, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
};

TEST_F(PreviewEquipTest, APreviewTakesItsLayersAndClearsTheOnesItCoversCostumesAlike) {
    const Layers start{10, 1, 20, 256, 30, 512};
    // Bits 1, 256 and 512 are lower, upper and middle; 4096, 1024 and 2048 are their costume forms
    // and end up as the plain masks. A layer whose old mask shares a bit with the new one is
    // cleared. For example 5120 is 4096 + 1024 and becomes 257: view 99 goes to the upper layer,
    // lower keeps only the mask, and a middle layer with 768 shares 256 and drops to 0/0. An item
    // over all three shows in the lower layer, and location 32 changes nothing.
    const struct {
        const char* what;
        Layers before;
        std::uint32_t location;
        Layers after;
    } cases[] = {
        {"lower", start, 1, {99, 1, 20, 256, 30, 512}},
        {"lower under a 257 upper", {0, 257, 20, 257, 30, 512}, 1, {99, 1, 0, 0, 30, 512}},
        {"upper", start, 256, {10, 1, 99, 256, 30, 512}},
        {"costume upper", start, 1024, {10, 1, 99, 256, 30, 512}},
        {"middle", {10, 513, 20, 256, 30, 513}, 512, {0, 0, 20, 256, 99, 512}},
        {"costume middle", start, 2048, {10, 1, 20, 256, 99, 512}},
        {"upper and lower keep a pure middle", start, 257, {0, 257, 99, 257, 30, 512}},
        {"upper and lower clear a 768 middle", {10, 1, 20, 768, 30, 768}, 5120, {0, 257, 99, 257, 0, 0}},
        {"middle and lower", start, 6144, {0, 513, 20, 256, 99, 513}},
        {"upper and middle", start, 3072, {10, 1, 99, 768, 0, 768}},
        {"all three", start, 769, {99, 769, 0, 769, 0, 769}},
        {"costume all three", start, 7168, {99, 769, 0, 769, 0, 769}},
        {"a shield", start, 32, start},
    };
    InGameMode([&](CGameMode& mode) {
        // The player has to exist before the window is opened, since the figure is set up from it.
        mode.GetWorld()->CreatePlayer();
        UIPreviewEquipWnd* window = Open();
        ASSERT_NE(window, nullptr);
        CCharacterRender* renderer = window->GetRenderer();
        ASSERT_NE(renderer, nullptr);
        for (const auto& c : cases) {
            // Each case sets its own starting layers, so the result of one preview does not leak
            // into the next.
            SetLayers(*renderer, c.before);
            Preview(*window, Gear(3, c.location, 99));
            EXPECT_EQ(LayersOf(*renderer), c.after) << c.what;
        }
        for (std::uint32_t garment : {4u, 8192u}) {
            // Cleared between the two locations; otherwise 8192 could pass on the 41 left behind
            // by location 4.
            renderer->SetRobe(0);
            Preview(*window, Gear(3, garment, 41));
            EXPECT_EQ(renderer->m_robe, 41) << garment;
        }
    });
}

TEST_F(PreviewEquipTest, EightTurnsComeBackAndTheResetShowsThePlayersOwnGearAgain) {
    InGameMode([&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        CPlayer* player = mode.GetWorld()->player;
        ASSERT_NE(player, nullptr);
        // The player's array runs lower, upper, middle, as the expected layers below show: 55
        // comes back as the upper view and 66 as the middle one.
        player->m_accessory[0] = 0;
        player->m_accessory[1] = 55;
        player->m_accessory[2] = 66;
        player->m_robe = 7;
        // The worn top gear covers the lower face too; the middle one is plain.
        SItemRecord top = Gear(4, 257, 55);
        // Gear leaves the worn location unset, and the slots have to be filled before the window
        // opens, because the masks of the player's own look are derived from them.
        top.wearLocation = 257;
        g_gameState.SetEquipSlots(top);
        SItemRecord middle = Gear(5, 512, 66);
        middle.wearLocation = 512;
        g_gameState.SetEquipSlots(middle);
        UIPreviewEquipWnd* window = Open();
        ASSERT_NE(window, nullptr);
        CCharacterRender* renderer = window->GetRenderer();
        ASSERT_NE(renderer, nullptr);
        // The top item with 257 puts that mask on both the lower and the upper layer, while the
        // lower view stays 0 because the picture belongs to the upper one.
        const Layers own{0, 257, 55, 257, 66, 512};
        EXPECT_EQ(LayersOf(*renderer), own);
        EXPECT_EQ(renderer->m_robe, 7);
        EXPECT_EQ(renderer->m_showShadow, 0);
        EXPECT_FLOAT_EQ(renderer->m_centreOffsetX, -5.0f);
        EXPECT_FLOAT_EQ(renderer->m_centreOffsetY, 136.0f);

        // The facing is the action modulo 8. Right steps back by one, written as + 7 to stay
        // non-negative, and one left undoes it, so the loop starts from the original facing. From
        // 0 the values are 7, 0, then 1 to 7 and 0 again.
        const int start = renderer->m_action;
        window->SendMsg(nullptr, UIM_COMMAND, UIPreviewEquipWnd::CMD_PREVIEW_ROTATE_RIGHT, 0, 0, 0);
        EXPECT_EQ(renderer->m_action % 8, (start + 7) % 8);
        window->SendMsg(nullptr, UIM_COMMAND, UIPreviewEquipWnd::CMD_PREVIEW_ROTATE_LEFT, 0, 0, 0);
        for (int i = 0; i < 8; ++i) {
            window->SendMsg(nullptr, UIM_COMMAND, UIPreviewEquipWnd::CMD_PREVIEW_ROTATE_LEFT, 0, 0, 0);
            EXPECT_EQ(renderer->m_action % 8, (start + i + 1) % 8);
        }
        // Compared without the modulo, so a turn that spilled into the next group of eight actions
        // would be caught here.
        EXPECT_EQ(renderer->m_action, start);

        // These replace the lower layer, then all three head layers, then the robe, so the reset
        // has every part of the look to restore.
        Preview(*window, Gear(3, 1, 90));
        Preview(*window, Gear(3, 7168, 91));
        Preview(*window, Gear(3, 4, 92));
        window->SendMsg(nullptr, UIM_COMMAND, UIPreviewEquipWnd::CMD_PREVIEW_RESET, 0, 0, 0);
        EXPECT_EQ(LayersOf(*renderer), own);
        EXPECT_EQ(renderer->m_robe, 7);
    });
}

// There is no InGameMode here, so no world or player exists when the window is made.
TEST_F(PreviewEquipTest, WithoutAWorldTheWindowHasNoFigureNoButtonsAndItsCommandsDoNothing) {
    UIPreviewEquipWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetRenderer(), nullptr);
    EXPECT_EQ(window->GetRotateLeftButton(), nullptr);
    EXPECT_EQ(window->GetResetButton(), nullptr);
    // The commands are sent although the buttons are missing, because the handlers themselves must
    // cope with a null renderer. The preview and the drawing below check the same.
    for (int command : {UIPreviewEquipWnd::CMD_PREVIEW_RESET, UIPreviewEquipWnd::CMD_PREVIEW_ROTATE_LEFT,
                        UIPreviewEquipWnd::CMD_PREVIEW_ROTATE_RIGHT}) {
        window->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
    }
    Preview(*window, Gear(3, 256, 12));
    window->OnDraw();
    EXPECT_LE(window->GetQuadList().size(), 2u) << "the background only";
    g_windowMgr.RenderWindows();
    EXPECT_NE(g_windowMgr.GetWindow(WID_PREVIEWEQUIPWND), nullptr);
}

TEST_F(PreviewEquipTest, ASavedPlaceOffTheScreenIsCentred) {
    UIPreviewEquipWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // The largest kept place is 360, 220, and the centre is half of that, 180, 110. One coordinate
    // out of range recentres both: 361, 0 loses its valid 0 as well. Both limits are tested on the
    // last kept value and the first refused one.
    const struct {
        int x, y, keptX, keptY;
    } cases[] = {
        {0, 0, 0, 0}, {360, 220, 360, 220}, {361, 0, 180, 110}, {-1, 5, 180, 110}, {10, 221, 180, 110},
    };
    // The manager's own entry: the window writes its place back when it goes.
    UIWindowRect& rect = g_windowMgr.GetRectInfo()[RECT_PREVIEWEQUIP];
    for (const auto& c : cases) {
        // A fresh rectangle drops whatever the previous binding left in the other fields.
        rect = UIWindowRect();
        rect.x = c.x;
        rect.y = c.y;
        // Binding corrects the rectangle in place and moves the window, so the saved entry and the
        // window's position are both checked.
        window->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&rect), 0, 0, 0);
        EXPECT_EQ(rect.x, c.keptX) << c.x << ", " << c.y;
        EXPECT_EQ(rect.y, c.keptY) << c.x << ", " << c.y;
        EXPECT_EQ(window->GetX(), c.keptX);
        EXPECT_EQ(window->GetY(), c.keptY);
    }
}

TEST_F(PreviewEquipTest, TheItemCardsPreviewCommandOpensTheWindowWithTheItemOnTheFigure) {
    InGameMode([&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        UIWindow* card = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND);
        ASSERT_NE(card, nullptr);
        SItemRecord hat = Gear(6, 256, 77);
        // The card has to show the item first, because the preview command carries no item of its
        // own. The hat is passed by address and stays alive until the end of this block.
        card->SendMsg(nullptr, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&hat), 0, 0, 0);
        card->SendMsg(nullptr, UIM_COMMAND, UIItemCollectionWnd::CMD_PREVIEW, 0, 0, 0);
        auto* window = dynamic_cast<UIPreviewEquipWnd*>(g_windowMgr.GetWindow(WID_PREVIEWEQUIPWND));
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->GetRenderer(), nullptr);
        // Location 256 is the upper layer, so the view lands in accessory 2 with its mask.
        EXPECT_EQ(window->GetRenderer()->m_accessory2, 77);
        EXPECT_EQ(window->GetRenderer()->m_accessory2Slots, 256);
        window->OnDraw();
        EXPECT_FALSE(window->GetQuadList().empty());
    });
}

} // namespace
