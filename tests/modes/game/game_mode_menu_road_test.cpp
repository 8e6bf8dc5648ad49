// The actor menu by the mouse alone: real SDL events through the game frame and the window
// manager's mouse handling. A right click on another player opens the popup menu at the
// mouse; a left click on one of its lines comes back to the game mode as the pick, which
// runs the line's command and sends its request to the server.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actors/pc.h"
#include "app/mouse.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "mouse_world_fixture.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/game_connection.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "world/world.h"

namespace {

using gamemodetest::RecordingPlayer;

constexpr int kTargetId = 9001;
constexpr RECT kTargetBox{400, 100, 440, 160};
constexpr POINT kTargetPoint{420, 130};

std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}
std::string Name24(const std::string& name) {
    std::string field = name;
    field.resize(24, '\0');
    return field;
}

class ActorMenuRoad : public gamemodetest::MouseWorldTest {
protected:
    void SetUp() override {
        MouseWorldTest::SetUp();
        RegisterGeneralWindowClasses();
        // The texts of the lines, so that a clicked slot shows which line it is.
        const std::map<int, std::string> texts = {{1360, "Equipment of %s"}, {391, "Trade with %s"},
                                                  {360, "Whisper"},          {358, "Add as friend"},
                                                  {2808, "Check the name"},  {315, "Block whispers"}};
        std::string table;
        for (int i = 0; i <= texts.rbegin()->first; ++i) {
            const auto found = texts.find(i);
            table += (found != texts.end() ? found->second : std::string("-")) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    void TearDown() override {
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        ResetMsgStringTable();
        g_windowMgr.Reset();
        ClearWindowClasses();
        MouseWorldTest::TearDown();
    }

    // What the server received of everything sent so far, as hex.
    std::string Received() {
        GetConnection().FlushSend();
        return testsupport::ToHex(m_server->ReceiveAvailable(50));
    }

    // Another player's character at the target box, known by name.
    void AddOtherPlayer(CGameMode& mode) {
        auto* pc = new CPc;
        pc->m_id = kTargetId;
        mode.CellToWorld(44, 44, &pc->m_pos.x, &pc->m_pos.z);
        mode.GetWorld()->objects.push_back(pc);
        mode.GetWorld()->actors.push_back(pc);
        AddPick(kTargetId, 0, 0, kTargetBox);
        CActorNameCard card;
        card.SetName("Ria");
        card.SetResolved(true);
        mode.GetNameCardHolder().SetNameCard(static_cast<std::uint32_t>(kTargetId), card);
    }

    // A click of the button at the point: the mouse moves there, the press comes in one
    // frame and the release in the next.
    void Click(CGameMode& mode, Uint8 button, POINT p) {
        Move(p.x, p.y);
        Frame(mode);
        Button(button, true, p.x, p.y);
        Frame(mode);
        Button(button, false, p.x, p.y);
        Frame(mode);
    }

    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(ActorMenuRoad, ARightClickOpensTheMenuAndALeftClickOnALineRunsItsCommand) {
    // The lines for another player: equipment, trade | whisper, friend, name check | block
    // | character code; each line takes two slots, each separator one.
    const std::vector<int> kCommands = {42, 4, 20, 10, 58, 12, 57};
    const struct {
        int slot;
        const char* text;
        std::string sent;
    } cases[] = {
        {1, "Equipment of Ria", Le(0x2D6, 2) + Le(kTargetId, 4)},
        {2, "Trade with Ria", Le(0xE4, 2) + Le(kTargetId, 4)},
        {4, "-", ""},
        {8, "Add as friend", Le(0x202, 2) + Name24("Ria")},
        {9, "Check the name", Le(0xA08, 2) + Name24("Ria")},
        {13, "Block whispers", Le(0xCF, 2) + Name24("Ria") + Le(0, 1)},
    };
    for (const auto& c : cases) {
        g_gameState.Reset();
        g_gameState.m_accountId = 2000001;
        Run([&](CGameMode& mode) {
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            AddOtherPlayer(mode);
            Frame(mode);
            Received();
            Click(mode, SDL_BUTTON_RIGHT, kTargetPoint);
            auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(WID_MENUWND));
            ASSERT_NE(menu, nullptr) << c.text;
            ASSERT_EQ(mode.m_menuCommands, kCommands) << c.text;
            EXPECT_EQ(menu->GetX(), kTargetPoint.x + 1) << c.text;
            EXPECT_EQ(menu->GetY(), kTargetPoint.y + 1) << c.text;
            ASSERT_EQ(menu->GetSlots().size(), 17u) << c.text;
            EXPECT_EQ(menu->GetSlots()[static_cast<std::size_t>(c.slot)], c.text);
            // The middle of the slot, in screen coordinates; the mouse over it marks it.
            const POINT line{menu->GetX() + menu->GetWidth() / 2,
                             menu->GetY() + c.slot * UIMenuWnd::kSlotHeight + UIMenuWnd::kSlotHeight / 2};
            Move(line.x, line.y);
            Frame(mode);
            EXPECT_EQ(menu->GetHoverSlot(), c.slot) << c.text;
            Click(mode, SDL_BUTTON_LEFT, line);
            EXPECT_EQ(Received(), testsupport::ToHex(c.sent)) << c.text;
            // A pick closes the menu; so does the game's release step after any left click.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr) << c.text;
            EXPECT_TRUE(player->Of(AM_CLICK_CELL).empty()) << c.text << ": the click on the menu walked";
        });
    }
}

TEST_F(ActorMenuRoad, AClickBesideTheMenuClosesItAndWalksInstead) {
    g_gameState.m_accountId = 2000001;
    Run([&](CGameMode& mode) {
        RecordingPlayer* player = AddPlayer(mode, 40, 40);
        AddOtherPlayer(mode);
        Frame(mode);
        Click(mode, SDL_BUTTON_RIGHT, kTargetPoint);
        UIWindow* menu = g_windowMgr.GetWindow(WID_MENUWND);
        ASSERT_NE(menu, nullptr);
        Received();
        Click(mode, SDL_BUTTON_LEFT, POINT{menu->GetX() - 40, menu->GetY() + 10});
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr);
        EXPECT_EQ(player->Of(AM_CLICK_CELL).size(), 1u);
        // Only the walk request leaves.
        const std::string sent = Received();
        EXPECT_EQ(sent.substr(0, 4), testsupport::ToHex(Le(0x35F, 2))) << sent;
        EXPECT_EQ(sent.size(), 10u) << sent;
    });
}

} // namespace
