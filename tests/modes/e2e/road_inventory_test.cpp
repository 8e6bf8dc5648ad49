// The inventory on the real road: saved open, it still starts closed for the entering
// character, and the player opens it; the inventory list the map server pushes fills it;
// the frame draws it; and an item dragged out of it and let go over the ground goes through
// the game mode to the map server as a drop request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "road_fixture.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "world/world.h"

namespace e2etest {
namespace {

using testsupport::LocalRequest;
using testsupport::LocalServerKind;
using testsupport::PacketBuilder;

// The inventory's usable items: a stack of one potion at index 5 and three at index 6.
std::string UsableItems() {
    PacketBuilder list(0xA3, true);
    for (const auto& [index, count] : {std::pair<int, int>{5, 1}, {6, 3}}) {
        list.I16(static_cast<std::int16_t>(index)).U32(501).U8(0).U8(1).I16(static_cast<std::int16_t>(count)).U16(0);
    }
    const std::vector<BYTE> bytes = list.Build();
    return std::string(bytes.begin(), bytes.end());
}

bool IsPlaying(CGameMode& mode) {
    return mode.IsMapLoaded() && mode.GetWorld() != nullptr && mode.GetWorld()->player != nullptr;
}

class RoadInventory : public RoadTest {};

TEST_F(RoadInventory, TheSavedOpenInventoryIsFilledByTheServerDrawnAndItsItemDroppedOnTheGround) {
    StartServers(UsualSettings());
    UIWindowRect& saved = g_windowMgr.GetRectInfo()[RECT_ITEM];
    saved = UIWindowRect{};
    saved.x = 10;
    saved.y = 130;
    saved.w = 280;
    saved.h = 166;
    saved.orgHeight = 166;
    saved.curRadio[0] = 3;
    saved.curRadio[1] = 3;
    saved.curRadio[2] = 4;
    saved.show = 1;

    bool openOnEntry = false;
    bool listSent = false;
    std::size_t shown = 0;
    int drawnPixels = 0;
    bool dropped = false;
    std::string dropRequest;
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            if (!IsPlaying(mode)) {
                return;
            }
            auto* inventory = dynamic_cast<UIItemWnd*>(g_windowMgr.GetWindow(WID_ITEMWND));
            if (!listSent) {
                openOnEntry = inventory != nullptr;
                // The player opens it (Alt+E makes the same window).
                g_windowMgr.MakeWindow(WID_ITEMWND);
                listSent = true;
                m_servers->Push(LocalServerKind::Map, UsableItems());
                return;
            }
            if (inventory == nullptr || inventory->GetItemList().empty()) {
                return;
            }
            if (!dropped) {
                shown = inventory->GetItemList().size();
                g_windowMgr.RenderWindows();
                drawnPixels = CountDrawn(*inventory);
                // The first cell holds the single potion: pressed, it is held; let go over
                // the ground far from the window, the game mode drops it.
                inventory->OnLBtnDown(56, 33);
                mode.SendMsg(MM_DROP_HELD, 630, 300, 0, 0);
                dropped = true;
                return;
            }
            for (const LocalRequest& request : RequestsOf(LocalServerKind::Map)) {
                if (request.id == 0x363) {
                    dropRequest = request.bytes;
                    g_modeMgr.Quit();
                }
            }
        });
    ASSERT_LT(m_frames, kMaxFrames) << "the road did not reach its end: " << Trace();
    EXPECT_FALSE(openOnEntry) << "saved open, it does not reopen by itself for the entering character";
    EXPECT_EQ(shown, 2u) << "the pushed list fills the usable tab";
    EXPECT_GT(drawnPixels, 0) << "the frame draws the inventory";
    ASSERT_EQ(dropRequest.size(), 6u);
    EXPECT_EQ(static_cast<unsigned char>(dropRequest[2]), 5u) << "the dragged item's index";
    EXPECT_EQ(static_cast<unsigned char>(dropRequest[4]), 1u) << "a stack of one drops whole";
}

} // namespace
} // namespace e2etest
