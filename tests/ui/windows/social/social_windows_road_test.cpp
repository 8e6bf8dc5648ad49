// The real path of the skill tree and the illustration: the basic window's command opens
// the tree, the server's skill list and points fill it through the game mode's dispatch,
// a raise is applied after the confirmation, an illustration packet makes window 78 that
// the game mode's frame places, and the window manager draws them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "skill_tree_fixture.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_illust_wnd.h"
#include "ui/windows/social/ui_normal_mb.h"

namespace {

using skilltreetest::SkillTreeTest;
using testsupport::PacketBuilder;

// The command number the basic window receives when the player asks for the skill tree.
constexpr int kBasicWindowSkillCommand = 185;

// Puts the bytes into the connection's receive side as if the server had sent them, then lets the
// mode handle them at once. The caller can therefore check the result right after the call.
void Arrive(CGameMode& mode, const std::vector<BYTE>& bytes) {
    std::vector<BYTE> copy = bytes;
    GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
    mode.DispatchPackets();
}

// One skill of the list packet, 37 bytes long: 2 for the id, 4, three 16-bit values of which the
// first is the level, a name field of 24 and one byte for the upgradable flag.
std::vector<BYTE> SkillEntry(int id, int level, int upgradable) {
    return PacketBuilder::Entry()
        .U16(static_cast<std::uint16_t>(id))
        .U32(1)
        .I16(static_cast<std::int16_t>(level))
        .I16(10)
        .I16(1)
        .Fixed("SK_" + std::to_string(id), 24)
        .U8(static_cast<std::uint8_t>(upgradable))
        .Build();
}

TEST_F(SkillTreeTest, TheServersListFillsTheTreeTheHubOpenedAndApplyRaisesOnTheWire) {
    // Values are collected during the run and checked after it. An ASSERT in the body leaves just
    // the lambda, so the -1 and 0 defaults make the later checks fail if the body stopped early.
    struct Seen {
        int level10 = -1, level11 = -1, points = -1;
        int drawnTree = 0;
        int illustX = -1, illustY = -1, illustWidth = 0;
        int drawnIllust = 0;
    } seen;
    // Written before the illustration packet arrives; its 100 x 80 size decides the window size
    // and place checked at the end.
    WriteBitmap(std::string(kUIFolder) + "Illust\\guide.bmp", 100, 80, std::vector<DWORD>(100 * 80, 0xFF224488));
    const std::vector<int> ups = SkillUps([&](CGameMode& mode) {
        // The tree has to exist before the basic window's command opens the skill window on it,
        // and before the server's list gives its skills their levels.
        BuildTree({{0, 10, "SK_10", 0, 5, 1}, {0, 11, "SK_11", 1, 5, 1}}, {{11, 10, 3}});
        UIWindow* basic = g_windowMgr.MakeWindow(WID_BASICINFOWND);
        ASSERT_NE(basic, nullptr);
        basic->SendMsg(nullptr, UIM_COMMAND, kBasicWindowSkillCommand, 0, 0, 0);
        auto* tree = dynamic_cast<UINewSkillListWnd*>(g_windowMgr.GetWindow(WID_NEWSKILLLISTWND));
        ASSERT_NE(tree, nullptr) << "the hub opened the skill tree";

        Arrive(mode, PacketBuilder(0x10F, true).Bytes(SkillEntry(10, 1, 1)).Bytes(SkillEntry(11, 0, 1)).Build());
        Arrive(mode, PacketBuilder(0xB0).U16(CGameState::kSkillPointsParam).I32(5).Build());
        seen.level10 = CopyLevel(*tree, 10);
        seen.level11 = CopyLevel(*tree, 11);
        seen.points = tree->GetPointsLeft();

        // Cell 1 holds skill 11, which needs skill 10 at level 3 while the server gave it level 1.
        // One click thus has to raise skill 10 twice before skill 11.
        ClickCell(*tree, 1);
        tree->SendMsg(nullptr, UIM_COMMAND, UINewSkillListWnd::CMD_APPLY, 0, 0, 0);
        // Applying asks first, and the confirmation box is expected at the end of the window list.
        // Nothing but its yes command confirms the raise here.
        const std::vector<UIWindow*>& windows = g_windowMgr.GetZList();
        auto* box = windows.empty() ? nullptr : dynamic_cast<UINormalMB*>(windows.back());
        ASSERT_NE(box, nullptr);
        box->SendMsg(nullptr, UIM_COMMAND, CMD_YES, 0, 0, 0);
        g_windowMgr.RenderWindows();
        seen.drawnTree = CountDrawn(*tree);

        Arrive(mode, PacketBuilder(0x1B3).Fixed("guide", 64).U8(1).Build());
        // The packet alone does not give the window its place; a frame of the mode has to run
        // before the window is looked up.
        mode.OnUpdate();
        auto* illust = dynamic_cast<UIIllustWnd*>(g_windowMgr.GetWindow(WID_ILLUSTWND));
        ASSERT_NE(illust, nullptr) << "the frame made the window";
        seen.illustX = illust->GetX();
        seen.illustY = illust->GetY();
        seen.illustWidth = illust->GetWidth();
        seen.drawnIllust = CountDrawn(*illust);
    });
    EXPECT_EQ(seen.level10, 1);
    EXPECT_EQ(seen.level11, 0);
    EXPECT_EQ(seen.points, 5);
    EXPECT_GT(seen.drawnTree, 0);
    // Skill 10 goes from level 1 to 3 and skill 11 from 0 to 1, which is three requests out of
    // five points. The order matters, as the requirement must be met before skill 11 is asked for.
    EXPECT_EQ(ups, (std::vector<int>{10, 10, 11}));
    EXPECT_EQ(seen.illustWidth, 100);
    // Centred across a screen 640 wide, x is 320 - 50 = 270; standing on the bottom edge of a
    // height of 480, y is 400.
    EXPECT_EQ(seen.illustX, 640 / 2 - 100 / 2);
    EXPECT_EQ(seen.illustY, 480 - 80);
    EXPECT_GT(seen.drawnIllust, 0);
}

} // namespace
