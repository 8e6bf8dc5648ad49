// The party tab of the friends and party list with three members (the leader, a member in
// sight, an offline one) and a pinned member's mini window, over pictures of our own, held
// against tests/fixtures/ui/party_list_party_tab.png and mini_party_window.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale/ui_path.h"
#include "party_window_fixture.h"
#include "support/window_picture.h"
#include "ui/windows/social/ui_mini_party_wnd.h"

namespace {

using gamemodetest::RunInGameMode;
using namespace partytest;

// A w x h picture of one colour with a one-pixel edge of another.
std::vector<DWORD> Framed(int w, int h, DWORD fill, DWORD edge) {
    // Pixels lie row by row, so (x, y) is at y * w + x. Framed(24, 20, ...) starts as 480 fill
    // pixels; the loop then turns the 84 on the rim into the edge colour and leaves 22 * 18 = 396
    // inside.
    std::vector<DWORD> pixels(static_cast<std::size_t>(w * h), fill);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                pixels[static_cast<std::size_t>(y * w + x)] = edge;
            }
        }
    }
    return pixels;
}

// The skin's colour chip: a light body at (2, 2), a blue selection at (6, 2).
std::vector<DWORD> ColourChip() {
    // The chip is 32 pixels wide, so (2, 2) is index 66 and keeps the light body colour, while (6,
    // 2) is index 70 and falls in the blue band of columns 4 to 7.
    std::vector<DWORD> chip(32 * 8, 0xFFF4F0E4u);
    for (int y = 0; y < 8; ++y) {
        for (int x = 4; x < 8; ++x) {
            chip[static_cast<std::size_t>(y * 32 + x)] = 0xFFB4D2F0u;
        }
    }
    return chip;
}

// Adds the pictures the party windows draw to the shared party set-up. Sizes and colours here are
// part of what the golden files record, so changing one means making those files again.
class PartyWindowsGoldenTest : public PartyWindowTest {
protected:
    void SetUp() override {
        PartyWindowTest::SetUp();
        const std::string ui = std::string(kUIFolder);
        WriteBitmap(ui + "colorchip.bmp", 32, 8, ColourChip());
        const std::string basic = ui + "basic_interface\\";
        const std::string party = ui + "verdantparty\\";
        for (int i = 1; i <= 10; ++i) {
            // The number always has two digits: 1 gives mesbtn_01 and 10 gives mesbtn_10.
            const std::string base = basic + (i < 10 ? "mesbtn_0" : "mesbtn_") + std::to_string(i);
            // Each step adds 0x0A to the red byte, from 0x78 for button 1 to 0xD2 for button 10.
            // The sum stays below 0xFF, so nothing carries into alpha, and a mixed-up icon shows
            // as a wrong colour.
            const DWORD fill = 0xFF6E8CAAu + static_cast<DWORD>(i) * 0x000A0000u;
            for (const char* suffix : {".bmp", "_a.bmp", "_b.bmp", "_disable.bmp"}) {
                WriteBitmap(base + suffix, 24, 20, Framed(24, 20, fill, 0xFF303848u));
            }
        }
        WriteBitmap(basic + "mesbtn_left.bmp", 7, 24, Framed(7, 24, 0xFFC8CCD8u, 0xFF909090u));
        WriteBitmap(basic + "mesbtn_mid.bmp", 7, 24, std::vector<DWORD>(7 * 24, 0xFFD8DCE8u));
        WriteBitmap(basic + "mesbtn_right.bmp", 7, 24, Framed(7, 24, 0xFFC8CCD8u, 0xFF909090u));
        // Only jobs 7 and 12 are needed: Record() gives Ada and Cleo its default 7, and FillParty
        // gives Bram 12.
        WriteBitmap(party + "icon_jobs_7.bmp", 24, 24, Framed(24, 24, 0xFF4080C0u, 0xFF203060u));
        WriteBitmap(party + "icon_jobs_12.bmp", 24, 24, Framed(24, 24, 0xFF40A060u, 0xFF205030u));
        WriteBitmap(party + "ico_partyCrown.bmp", 12, 8, std::vector<DWORD>(12 * 8, 0xFFE0B020u));
        WriteBitmap(party + "icon_party_on.bmp", 10, 10, std::vector<DWORD>(100, 0xFF50C050u));
        WriteBitmap(party + "icon_party_me.bmp", 10, 10, std::vector<DWORD>(100, 0xFF5080E0u));
        WriteBitmap(party + "icon_party_off.bmp", 10, 10, std::vector<DWORD>(100, 0xFF8C8C8Cu));
        WriteBitmap(party + "bg_partymember.bmp", 40, 14, std::vector<DWORD>(40 * 14, 0xFF6A7890u));
    }
};

TEST_F(PartyWindowsGoldenTest, ThePartyTabWithThreeMembersLooksAsItDid) {
    RunInGameMode([&](CGameMode& mode) {
        MakePlayer(mode);
        // Bram gets an actor in the world and Cleo gets none, which makes him the member in sight.
        AddPc(mode, kBramId);
        g_gameState.SetMaxHp(500);
        g_gameState.SetHp(320);
        FillParty();
        g_windowMgr.ResetRectInfo(RECT_MESSENGERGROUP);
        g_windowMgr.MakeWindow(WID_MESSENGERTABWND);
        // The tab window is what gets made, but the list is looked up under its own id. A failed
        // ASSERT here leaves only the lambda, not the test function.
        auto* list = dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetEntries().size(), 3u);
        list->SendMsg(nullptr, UIM_COMMAND, UIMessengerGroupWnd::CMD_PARTY_MEMBER_HP, kBramId, 150, 200);
        // Rows are 34 high and start at y = 17, so row 1 covers 51 to 84 and the pointer at y = 56
        // is five pixels into it.
        list->OnMouseHover(30, 17 + 1 * 34 + 5); // the pointer on the second row selects it
        ASSERT_EQ(list->GetSelected(), 1);
        // Drawn only after the HP message and the hover, so that the gauge at 150 of 200 and the
        // selection are both in the surface.
        list->InvalidateAll();
        list->UpdateSurface(1);
        EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*list),
                                               TESSARAN_FIXTURE_DIR "/ui/party_list_party_tab.png", {3, 80, false}));
    });
}

TEST_F(PartyWindowsGoldenTest, AMiniPartyWindowLooksAsItDid) {
    RunInGameMode([&](CGameMode& mode) {
        AddPc(mode, kBramId);
        FillParty();
        // The pin goes into slot 0 once the party is filled; the refresh after it must leave
        // exactly one mini window, which the size check proves before front() is used.
        g_gameState.AddMiniPartyInfo(kBramId, 0);
        g_gameState.RefreshFriendAndLists();
        ASSERT_EQ(g_windowMgr.GetMiniPartyWindows().size(), 1u);
        auto* bram = dynamic_cast<UIMiniPartyWnd*>(g_windowMgr.GetMiniPartyWindows().front());
        ASSERT_NE(bram, nullptr);
        g_windowMgr.SendToMiniPartyWindow(kBramId, 150, 200);
        bram->InvalidateAll();
        bram->UpdateSurface(1);
        // The redraw is asked of the mini window, but the picture is taken from the info window it
        // holds.
        EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*bram->GetInfo()),
                                               TESSARAN_FIXTURE_DIR "/ui/mini_party_window.png", {3, 80, false}));
    });
}

} // namespace
