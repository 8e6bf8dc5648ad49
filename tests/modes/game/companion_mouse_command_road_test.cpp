// The player's mouse commands to the companions' scripts: the homunculus or the mercenary
// enters through its packets and runs the AI script of the game folder; Alt + right press
// (homunculus) or Alt + left press (mercenary) on a monster marks it, a second press gives
// the attack, with Shift the attack is queued, and on the ground the press gives a move.
// The script reads them through GetMsg and GetResMsg.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "actors/npc.h"
#include "modes/game/game_mode.h"
#include "mouse_world_fixture.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "world/world.h"

namespace {

using gamemodetest::RecordingPlayer;
using testsupport::PacketBuilder;

constexpr int kPlayerId = 2000001;
constexpr int kCompanionId = 3100020;
constexpr int kMonsterId = 3100030;
constexpr int kMonsterJob = 1002;
constexpr int kMonsterKind = 5;
constexpr RECT kMonsterBox{400, 100, 440, 160};
constexpr POINT kMonsterPoint{420, 130};
constexpr int kGroundX = 43;
constexpr int kGroundY = 42;

// The script writes down every command it reads, "kind,fields;" for each.
constexpr const char* kScript = "local function note(name, m)\n"
                                "  if m[1] ~= 0 then _G[name] = (_G[name] or '') .. table.concat(m, ',') .. ';' end\n"
                                "end\n"
                                "function AI(id) note('now', GetMsg(id)); note('queued', GetResMsg(id)) end\n";

void Feed(CGameMode& mode, const std::vector<BYTE>& bytes) {
    std::vector<BYTE> copy = bytes;
    GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
    mode.DispatchPackets();
}

// An actor of the kind and job entering on cell (44, 44).
std::vector<BYTE> Spawn(int id, int kind, int job) {
    BYTE pos[3] = {};
    EncodePosDir(44, 44, 2, pos);
    PacketBuilder b(0x9FE, true);
    b.PadTo(83);
    b.At(4).U8(static_cast<std::uint8_t>(kind));
    b.At(5).U32(static_cast<std::uint32_t>(id));
    b.At(23).I16(static_cast<std::int16_t>(job));
    b.At(63).Bytes(std::vector<BYTE>(pos, pos + 3));
    return b.Build();
}

// The notice that makes the actor the player's homunculus, present in the world.
std::vector<BYTE> NewHomunculus() { return PacketBuilder(0x230).U8(0).U8(0).I32(kCompanionId).I32(0).Build(); }

// The record that makes the actor the player's mercenary, present in the world.
std::vector<BYTE> NewMercenary() {
    PacketBuilder b(0x29B);
    b.I32(kCompanionId);
    for (int i = 0; i < 8; ++i) {
        b.I16(10);
    }
    b.Fixed("Cal", 24).I16(42).I32(900).I32(1000).I32(80).I32(120).U32(1800000000u);
    b.I16(0).U32(70000).U32(80000).I16(1);
    return b.Build();
}

enum class Where { Monster, Ground };

struct Press {
    Where where;
    bool shift;
};

class CompanionMouseCommandRoad : public gamemodetest::MouseWorldTest {
protected:
    void SetUp() override {
        MouseWorldTest::SetUp();
        g_gameState.m_accountId = kPlayerId;
    }

    // The companion entered through its packets, its script loaded by its own frames.
    CNpc* EnterCompanion(CGameMode& mode, bool homunculus, bool script) {
        std::remove("AI/AI.lua");
        std::remove("AI/AI_M.lua");
        if (script) {
            m_env.WriteFile(homunculus ? "AI/AI.lua" : "AI/AI_M.lua", kScript);
        }
        Feed(mode, Spawn(kCompanionId, homunculus ? 8 : 9, homunculus ? 6001 : 6017));
        Feed(mode, homunculus ? NewHomunculus() : NewMercenary());
        Frame(mode, 150);
        Frame(mode, 150);
        return dynamic_cast<CNpc*>(mode.GetWorld()->FindActor(kCompanionId));
    }

    // The monster enters through its packet; the pointer finds it in its rectangle.
    CNpc* EnterMonster(CGameMode& mode) {
        Feed(mode, Spawn(kMonsterId, kMonsterKind, kMonsterJob));
        AddPick(kMonsterId, kMonsterJob, 0, kMonsterBox);
        return dynamic_cast<CNpc*>(mode.GetWorld()->FindActor(kMonsterId));
    }

    // An Alt press of the companion's button, a second apart from the last press.
    void AltPress(CGameMode& mode, Uint8 button, const Press& press) {
        const POINT p = press.where == Where::Monster ? kMonsterPoint : CellOnScreen(mode, kGroundX, kGroundY);
        Key(SDL_SCANCODE_LALT, SDLK_LALT, true);
        if (press.shift) {
            Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
        }
        Move(p.x, p.y);
        Frame(mode, 1000);
        Button(button, true, p.x, p.y);
        Frame(mode);
        Button(button, false, p.x, p.y);
        Key(SDL_SCANCODE_LALT, SDLK_LALT, false);
        Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
        Frame(mode);
    }

    static std::string Text(CNpc& companion, bool homunculus, const char* name) {
        CMercenaryAI* host = homunculus ? companion.GetHomunAi() : companion.GetMercAi();
        if (host == nullptr || host->L == nullptr) {
            return "(no script)";
        }
        lua_getglobal(host->L, name);
        const std::string text = lua_isstring(host->L, -1) ? lua_tostring(host->L, -1) : "";
        lua_pop(host->L, 1);
        return text;
    }
};

TEST_F(CompanionMouseCommandRoad, AltPressesGiveTheCompanionsScriptAttacksAndMoves) {
    const std::string monster = std::to_string(kMonsterId);
    const std::string cell = std::to_string(kGroundX) + "," + std::to_string(kGroundY);
    const struct {
        const char* what;
        bool homunculus;
        std::vector<Press> presses;
        std::string now, queued;
        bool marked;     // in the world's marks, for the homunculus
        bool cursorMark; // the monster shows the companions' target mark
    } cases[] = {
        {"homunculus: one press marks the monster", true, {{Where::Monster, false}}, "", "", true, true},
        {"homunculus: the second press attacks",
         true,
         {{Where::Monster, false}, {Where::Monster, false}},
         "3," + monster + ";",
         "",
         true,
         true},
        {"homunculus: with Shift the attack on the marked monster is queued",
         true,
         {{Where::Monster, false}, {Where::Monster, true}},
         "",
         "3," + monster + ";",
         true,
         true},
        {"homunculus: a move", true, {{Where::Ground, false}}, "1," + cell + ";", "", false, false},
        {"mercenary: one press marks its target", false, {{Where::Monster, false}}, "", "", false, true},
        {"mercenary: the second press attacks",
         false,
         {{Where::Monster, false}, {Where::Monster, false}},
         "3," + monster + ";",
         "",
         false,
         false},
        {"mercenary: with Shift the move is queued",
         false,
         {{Where::Ground, true}},
         "",
         "1," + cell + ";",
         false,
         false},
    };
    for (const auto& c : cases) {
        g_gameState.Reset();
        g_gameState.m_accountId = kPlayerId;
        Run([&](CGameMode& mode) {
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            CNpc* companion = EnterCompanion(mode, c.homunculus, true);
            ASSERT_NE(companion, nullptr) << c.what;
            ASSERT_TRUE(companion->HasActiveUserAI()) << c.what;
            CNpc* target = EnterMonster(mode);
            ASSERT_NE(target, nullptr) << c.what;
            for (const Press& press : c.presses) {
                AltPress(mode, c.homunculus ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT, press);
            }
            Frame(mode, 150);
            Frame(mode, 150);
            EXPECT_EQ(Text(*companion, c.homunculus, "now"), c.now) << c.what;
            EXPECT_EQ(Text(*companion, c.homunculus, "queued"), c.queued) << c.what;
            EXPECT_EQ(mode.GetWorld()->IsMarkedActor(kMonsterId), c.marked) << c.what;
            EXPECT_EQ(target->GetSlot(SLOT_CURSOR_MARK) != nullptr, c.cursorMark) << c.what;
            // The press that commands is the companion's: the player neither attacks nor walks.
            EXPECT_TRUE(player->Of(AM_ATTACK_ACTOR).empty()) << c.what;
            EXPECT_TRUE(player->Of(AM_CLICK_CELL).empty()) << c.what;
        });
    }
}

// Without its script running the companion takes no command: the mercenary's Alt + left
// press on the ground walks, and the homunculus's marks stay for a script to come.
TEST_F(CompanionMouseCommandRoad, ACompanionWithoutItsScriptTakesNoCommand) {
    for (const bool homunculus : {true, false}) {
        g_gameState.Reset();
        g_gameState.m_accountId = kPlayerId;
        Run([&](CGameMode& mode) {
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            CNpc* companion = EnterCompanion(mode, homunculus, false);
            ASSERT_NE(companion, nullptr);
            ASSERT_FALSE(companion->HasActiveUserAI());
            ASSERT_NE(EnterMonster(mode), nullptr);
            const Uint8 button = homunculus ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
            AltPress(mode, button, {Where::Monster, false});
            AltPress(mode, button, {Where::Monster, false});
            AltPress(mode, button, {Where::Ground, false});
            EXPECT_EQ(companion->GetExtraRecordA(homunculus ? 0 : 1).kind, 0) << homunculus;
            EXPECT_EQ(companion->GetExtraRecordB(homunculus ? 0 : 1).kind, 0) << homunculus;
            EXPECT_EQ(mode.GetWorld()->IsMarkedActor(kMonsterId), homunculus) << homunculus;
            EXPECT_EQ(player->Of(AM_CLICK_CELL).size(), homunculus ? 0u : 1u) << homunculus;
        });
    }
}

} // namespace
