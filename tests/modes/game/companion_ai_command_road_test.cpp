// The AI command of the companion menus: the player's homunculus or mercenary enters
// through its packets, its actor runs the AI script of the game folder, and a right click
// on it opens its menu; the AI-command line gives the running script command 9.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <map>
#include <string>
#include <vector>

#include "actors/npc.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "mouse_world_fixture.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "world/world.h"

namespace {

using testsupport::PacketBuilder;

constexpr int kPlayerId = 2000001;
constexpr int kCompanionId = 3100020;
constexpr int kMarkedMonster = 3100030;
constexpr RECT kCompanionBox{400, 100, 440, 160};
constexpr POINT kCompanionPoint{420, 130};
constexpr RECT kMonsterBox{200, 100, 240, 160};
constexpr POINT kMonsterPoint{220, 130};
constexpr int kAiCommandKind = 9;
constexpr const char* kAiLine = "Command the AI";

// The script keeps the first command it reads and how many it read.
constexpr const char* kScript = "function AI(id)\n"
                                "  local m = GetMsg(id)\n"
                                "  if m[1] ~= 0 then seen = m[1]; reads = (reads or 0) + 1 end\n"
                                "end\n";

void Feed(CGameMode& mode, const std::vector<BYTE>& bytes) {
    std::vector<BYTE> copy = bytes;
    GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
    mode.DispatchPackets();
}

// A non-player actor of the kind and job spawning on cell (44, 44).
std::vector<BYTE> Spawn(int kind, int job) {
    BYTE pos[3] = {};
    EncodePosDir(44, 44, 2, pos);
    PacketBuilder b(0x9FE, true);
    b.PadTo(83);
    b.At(4).U8(static_cast<std::uint8_t>(kind));
    b.At(5).U32(kCompanionId);
    b.At(23).I16(static_cast<std::int16_t>(job));
    b.At(63).Bytes(std::vector<BYTE>(pos, pos + 3));
    return b.Build();
}

// The homunculus notice that makes the actor the player's homunculus.
std::vector<BYTE> NewHomunculus() { return PacketBuilder(0x230).U8(0).U8(0).I32(kCompanionId).I32(0).Build(); }

// The mercenary's record that makes the actor the player's mercenary.
std::vector<BYTE> NewMercenary() {
    PacketBuilder b(0x29B);
    b.I32(kCompanionId);
    for (int i = 0; i < 8; ++i) {
        b.I16(10);
    }
    b.Fixed("Cal", 24).I16(42).I32(900).I32(1000).I32(80).I32(120).U32(1800000000u);
    b.I16(0).U32(70000).U32(80000).I16(9);
    return b.Build();
}

class CompanionAiCommandRoad : public gamemodetest::MouseWorldTest {
protected:
    void SetUp() override {
        MouseWorldTest::SetUp();
        RegisterGeneralWindowClasses();
        const std::map<int, std::string> texts = {{1112, "Information"}, {1113, "Feed"}, {1114, kAiLine}};
        std::string table;
        for (int i = 0; i <= 1114; ++i) {
            const auto found = texts.find(i);
            table += (found != texts.end() ? found->second : std::string("-")) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
        g_gameState.m_accountId = kPlayerId;
    }
    void TearDown() override {
        ResetMsgStringTable();
        g_windowMgr.Reset();
        ClearWindowClasses();
        MouseWorldTest::TearDown();
    }

    void Click(CGameMode& mode, Uint8 button, POINT p) {
        Move(p.x, p.y);
        Frame(mode);
        Button(button, true, p.x, p.y);
        Frame(mode);
        Button(button, false, p.x, p.y);
        Frame(mode);
    }

    // Right click on the companion, then a left click on the menu's AI-command line.
    void PickAiLine(CGameMode& mode) {
        Click(mode, SDL_BUTTON_RIGHT, kCompanionPoint);
        auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(WID_MENUWND));
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string>& slots = menu->GetSlots();
        int slot = -1;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            slot = slots[i] == kAiLine ? static_cast<int>(i) : slot;
        }
        ASSERT_GE(slot, 0);
        const POINT line{menu->GetX() + menu->GetWidth() / 2,
                         menu->GetY() + slot * UIMenuWnd::kSlotHeight + UIMenuWnd::kSlotHeight / 2};
        Click(mode, SDL_BUTTON_LEFT, line);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr);
    }

    static double Global(lua_State* L, const char* name) {
        lua_getglobal(L, name);
        const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
        lua_pop(L, 1);
        return value;
    }
};

TEST_F(CompanionAiCommandRoad, TheMenuLineGivesCommand9OnlyToACompanionWhoseScriptRuns) {
    const struct {
        const char* what;
        bool homunculus;
        bool script;
    } cases[] = {
        {"homunculus with its script", true, true},
        {"homunculus without a script", true, false},
        {"mercenary with its script", false, true},
        {"mercenary without a script", false, false},
    };
    for (const auto& c : cases) {
        g_gameState.Reset();
        g_gameState.m_accountId = kPlayerId;
        const int index = c.homunculus ? 0 : 1;
        const std::string file = c.homunculus ? "AI/AI.lua" : "AI/AI_M.lua";
        std::remove("AI/AI.lua");
        std::remove("AI/AI_M.lua");
        if (c.script) {
            m_env.WriteFile(file, kScript);
        }
        Run([&](CGameMode& mode) {
            AddPlayer(mode, 40, 40);
            const int job = c.homunculus ? 6001 : 6017;
            Feed(mode, Spawn(c.homunculus ? 8 : 9, job));
            Feed(mode, c.homunculus ? NewHomunculus() : NewMercenary());
            auto* npc = dynamic_cast<CNpc*>(mode.GetWorld()->FindActor(kCompanionId));
            ASSERT_NE(npc, nullptr) << c.what;
            AddPick(kCompanionId, job, 0, kCompanionBox);
            // The actor's frames make its host, then load the script.
            Frame(mode, 150);
            Frame(mode, 150);
            ASSERT_EQ(npc->HasActiveUserAI(), c.script) << c.what;
            // Alt + right press on a monster marks it for the homunculus; marks are made
            // only while the player's homunculus is present.
            AddPickable(mode, kMarkedMonster, 1002, kMonsterBox);
            Key(SDL_SCANCODE_LALT, SDLK_LALT, true);
            Click(mode, SDL_BUTTON_RIGHT, kMonsterPoint);
            Key(SDL_SCANCODE_LALT, SDLK_LALT, false);
            Frame(mode);
            EXPECT_EQ(mode.GetWorld()->IsMarkedActor(kMarkedMonster), c.homunculus) << c.what;

            PickAiLine(mode);
            // The homunculus's line clears the marks whether or not its script runs.
            EXPECT_TRUE(mode.GetWorld()->markedActorIds.empty()) << c.what;
            if (!c.script) {
                EXPECT_EQ(npc->GetExtraRecordA(index).kind, 0) << c.what;
                return;
            }
            Frame(mode, 150);
            CMercenaryAI* host = c.homunculus ? npc->GetHomunAi() : npc->GetMercAi();
            ASSERT_NE(host, nullptr) << c.what;
            ASSERT_NE(host->L, nullptr) << c.what;
            EXPECT_EQ(Global(host->L, "seen"), kAiCommandKind) << c.what;
            EXPECT_EQ(Global(host->L, "reads"), 1.0) << c.what;
            EXPECT_EQ(npc->GetExtraRecordA(index).kind, 0) << c.what << ": the script took it";
        });
    }
}

} // namespace
