// The basic window and the short-cut bar on the real road: the map entry makes the basic
// window and reopens what the layout saved open; a key pressed on the main window reaches
// a short-cut slot (an item used at the map server) and, through the basic window's
// commands, the equipment window; a skill delay from the map server puts a gauge over the
// bar's slot as the frame draws the windows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_window.h"
#include "road_fixture.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "support/sdl_events.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "ui/windows/hud/ui_basic_info_wnd.h"
#include "ui/windows/hud/ui_short_cut_wnd.h"
#include "world/world.h"

namespace e2etest {
namespace {

using testsupport::LocalRequest;
using testsupport::LocalServerKind;
using testsupport::PacketBuilder;

// Push takes a string; building it from the iterators keeps the zero bytes that packets are full
// of.
std::string Bytes(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// One potion at inventory index 5.
std::string Potion() { return Bytes(PacketBuilder(0xA3, true).I16(5).U32(501).U8(0).U8(1).I16(1).U16(0).Build()); }

// The early frames of the game mode may have no world or player yet; the checks run in this order
// so that neither null pointer is followed.
bool IsPlaying(CGameMode& mode) {
    return mode.IsMapLoaded() && mode.GetWorld() != nullptr && mode.GetWorld()->player != nullptr;
}

// Sends the key down, then up, and empties the message queue after each. The window has therefore
// handled both by the time this returns, and the test can check the result in the same frame.
void Press(SDL_Scancode scancode, SDL_Keycode keycode) {
    for (bool down : {true, false}) {
        testsupport::PushKey(g_hMainWnd, scancode, keycode, down);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }
}

class RoadHudBars : public RoadTest {
protected:
    void TearDown() override {
        // A test that stopped before it made the main window has nothing to destroy here.
        if (g_hMainWnd != nullptr) {
            DestroyMainWindow();
        }
        CCooltimerMgr::DestroyInstance();
        RoadTest::TearDown();
    }
};

TEST_F(RoadHudBars, TheMapEntryMakesTheBasicWindowAndKeysReachAShortCutSlotAndTheCommandHub) {
    StartServers(UsualSettings());
    // Q uses the bar's first slot; W is the equipment key, a command of the basic window.
    UseScript("function GetBehaviorOfHotKey(key, modifier) if key == 81 then return 0 end "
              "if key == 87 then return 101 end return -1 end");
    ASSERT_TRUE(CCooltimerMgr::CreateInstance());
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
    // The record is cleared first so that only the values set here count, and it is filled before
    // Run because the map entry reads it.
    g_windowMgr.GetRectInfo()[RECT_SHORTCUT] = UIWindowRect{};
    UIWindowRect& bar = g_windowMgr.GetRectInfo()[RECT_SHORTCUT];
    bar.x = 185;
    bar.y = 300;
    bar.w = 280;
    bar.h = 66;
    bar.show = 1;
    g_windowMgr.GetRectInfo()[RECT_STATUS].show = 1;

    int step = 0;
    bool basicMade = false;
    // Starts as true so that a run which never reaches step 0 fails the check below instead of
    // passing it by default.
    bool statusReopened = true;
    int barRows = 0;
    bool barShown = false;
    bool equipmentOpened = false;
    std::size_t gauges = 0;
    std::string useRequest;
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            if (!IsPlaying(mode)) {
                return;
            }
            auto* shortCut = dynamic_cast<UIShortCutWnd*>(g_windowMgr.GetWindow(WID_SHORTCUTWND));
            switch (step) {
            case 0:
                basicMade = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.GetWindow(WID_BASICINFOWND)) != nullptr;
                statusReopened = g_windowMgr.GetWindow(WID_STATUSWND) != nullptr;
                barShown = shortCut != nullptr && shortCut->GetShow() != 0;
                barRows = shortCut != nullptr ? shortCut->GetRows() : 0;
                // The potion arrives in a later frame, so the next step first waits for it.
                m_servers->Push(LocalServerKind::Map, Potion());
                ++step;
                return;
            case 1: {
                // Index 5 is in the inventory only after the pushed packet was handled; until then
                // the step is tried again each frame.
                if (g_gameState.GetInventoryItem(5).index != 5 || shortCut == nullptr) {
                    return;
                }
                SSkillRecord skill;
                skill.valid = 1;
                skill.skillId = 28;
                skill.level = 5;
                g_gameState.AddSkill(skill, false);
                // Slot 0 gets item 501, the pushed potion, and slot 1 gets skill 28 at level 5.
                // Both are set before the refresh, so that the bar lists them when it draws.
                g_gameState.SetShortCutSlot(0, 501, 0, 0);
                g_gameState.SetShortCutSlot(1, 28, 5, 10);
                shortCut->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
                g_windowMgr.RenderWindows(); // the bar lists its skill slots as it draws
                // The delay names skill 28, the one in slot 1. 60000 is long enough that it is
                // still running when the later frames draw the gauge.
                m_servers->Push(LocalServerKind::Map, Bytes(PacketBuilder(0x43D).U16(28).U32(60000).Build()));
                Press(SDL_SCANCODE_Q, SDLK_q);
                Press(SDL_SCANCODE_W, SDLK_w);
                equipmentOpened = g_windowMgr.GetWindow(WID_EQUIPWND) != nullptr;
                ++step;
                return;
            }
            default:
                for (const LocalRequest& request : RequestsOf(LocalServerKind::Map)) {
                    // Either of two request ids counts as using the item, and only the first such
                    // request is kept.
                    if ((request.id == 0xA7 || request.id == 0x439) && useRequest.empty()) {
                        useRequest = request.bytes;
                    }
                }
                // The delay comes from the server some frames after the push. The gauge is made
                // while the windows draw, so they are drawn before it is counted.
                if (!g_gameState.m_skillDelays.empty()) {
                    g_windowMgr.RenderWindows();
                    gauges = g_gameState.m_skillDelays[0].shortCutGauges.size();
                }
                // Quits only when both results are in. If one never comes, the run goes on to the
                // frame limit and the first assertion below reports it with the trace.
                if (!useRequest.empty() && gauges != 0) {
                    g_modeMgr.Quit();
                }
            }
        });
    ASSERT_LT(m_frames, kMaxFrames) << "the road did not reach its end: " << Trace();
    EXPECT_TRUE(basicMade) << "the map entry makes the basic window";
    EXPECT_FALSE(statusReopened) << "the entering character starts with the status window closed, saved open or not";
    EXPECT_TRUE(barShown) << "and shows the bar saved shown";
    EXPECT_EQ(barRows, 2) << "with its saved rows";
    EXPECT_TRUE(equipmentOpened) << "W reaches the equipment window through the basic window";
    // The size is checked before the bytes are indexed. Bytes 0 and 1 hold the packet id and the
    // item's index starts at byte 2, low byte first, so index 5 puts 5 there.
    ASSERT_GE(useRequest.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(useRequest[2]), 5u) << "Q used the potion of slot 0";
    EXPECT_EQ(gauges, 1u) << "the delay's gauge stands over the skill's slot";
}

} // namespace
} // namespace e2etest
