// The skill requests and the aiming state: the packets as a scripted server receives
// them, the level wheel, skills used at once, the checks of skills 154 and 41 (a cart the
// server's status gives) and the shout over the caster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "foundation/lua_host.h"
#include "gamedata/skill_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "request_wire.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

using gamemodetest::Bytes;
using gamemodetest::Ptr;
using gamemodetest::RequestWireTest;

std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }

// Makes a valid skill record. The type is stored as kind, and it decides what picking the skill
// does: in these tests 4 is used at once and 2 starts aiming.
SSkillRecord Skill(int id, int type, int level, int range = 0) {
    SSkillRecord r;
    r.valid = 1;
    r.skillId = id;
    r.kind = type;
    r.level = level;
    r.range = range;
    return r;
}

// Adds a Lua host with a small skill script to the request fixture. A test that needs skill names
// or the level rule points the game state at this host itself.
class SkillMsgTest : public RequestWireTest {
protected:
    void SetUp() override {
        RequestWireTest::SetUp();
        LoadMessages({{50, "forbidden"}, {202, "low sp"}, {660, "no cart"}, {1462, "mounted"}, {1886, "restricted"}});
        m_host.Open();
        // The script stands in for the game's skill data: only 28 may be used at a chosen level,
        // and only 28 has a name. Other ids get false and nil, which the wheel and shout tests use
        // as their counterexamples.
        m_env.WriteFile("skills.lua", "function IsLevelUseSkill(id) return id == 28 end\n"
                                      "function GetSkillName(id) if id == 28 then return 'Heal' end return nil end\n");
        // The file must be written before it is loaded. A failure here is fatal in SetUp, so the
        // test body does not run without its script.
        ASSERT_TRUE(m_host.LoadScript("skills", false, true));
    }
    void TearDown() override {
        // The global game state only points at m_host, which is destroyed with the fixture.
        // Clearing the pointer keeps later code from reaching a dead host.
        g_gameState.m_luaState = nullptr;
        RequestWireTest::TearDown();
    }

    CLuaHost m_host;
};

TEST_F(SkillMsgTest, EachSkillRequestGoesOutFieldByField) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_luaState = &m_host;
        // Skill 28 is learned at level 5, which the ground case needs: it passes level 0 and
        // expects 5 in the packet.
        g_gameState.AddSkill(Skill(28, 16, 5), false);
        const SGroundSkill ground{28, 0x0102, 0x0304, 0};
        // 80 characters for a field of 80 bytes. The final "w" has to give way to the closing
        // zero, and because it differs from the rest a wrong cut would show.
        const std::string longText = std::string(79, 'v') + "w";
        const SSkillText graffiti{{28, 10, 20, 2}, longText.c_str()};
        // The expected text packet: level 2, skill 28 and the cell 10, 20 as two-byte numbers,
        // followed by the 79 letters that are kept.
        std::string textBytes = Bytes({0x67, 0x03, 2, 0, 28, 0, 10, 0, 20, 0}) + std::string(79, 'v');
        textBytes += std::string(1, '\0');
        Received();
        // The map name of a warp fills 16 bytes: a short one is padded with zeros, while one of 17
        // letters is cut to 16 and has no closing zero, unlike the skill text. Skills 20000 and
        // 20001 have packets of their own that carry just the target, with no level and no skill
        // id.
        const struct {
            const char* what;
            std::function<void()> send;
            std::string bytes;
        } cases[] = {
            {"raise", [&] { mode.SendMsg(MM_SKILL_UP, 28, 0, 0, 0); }, Bytes({0x12, 0x01, 28, 0})},
            {"on an actor", [&] { mode.SendMsg(MM_USE_SKILL, 28, 0x0A0B0C0D, 3, 0); },
             Bytes({0x38, 0x04, 3, 0, 28, 0, 0x0D, 0x0C, 0x0B, 0x0A})},
            {"on a cell, the learned level", [&] { mode.SendMsg(MM_USE_GROUND_SKILL, Ptr(&ground), 0, 0, 0); },
             Bytes({0x66, 0x03, 5, 0, 28, 0, 0x02, 0x01, 0x04, 0x03})},
            {"a text of 80 bytes keeps 79", [&] { mode.SendMsg(MM_SEND_SKILL_TEXT, Ptr(&graffiti), 0, 0, 0); },
             textBytes},
            {"warp", [&] { mode.SendMsg(MM_SELECT_WARP, Ptr("velmora.gat"), 27, 0, 0); },
             Bytes({0x1B, 0x01, 27, 0}) + "velmora.gat" + std::string(5, '\0')},
            {"warp with 16 bytes", [&] { mode.SendMsg(MM_SELECT_WARP, Ptr("abcdefghijklmnopq"), 27, 0, 0); },
             Bytes({0x1B, 0x01, 27, 0}) + "abcdefghijklmnop"},
            {"memo", [&] { mode.SendMsg(MM_REQ_MEMO, 0, 0, 0, 0); }, Bytes({0x1D, 0x01})},
            {"auto spell", [&] { mode.SendMsg(MM_AUTO_SPELL, 0x11, 0, 0, 0); }, Bytes({0xCE, 0x01, 0x11, 0, 0, 0})},
            {"spell list, second form", [&] { mode.SendMsg(MM_SELECT_SKILL, 0x22, 0x01020304, 0, 0); },
             Bytes({0x43, 0x04, 4, 3, 2, 1, 0x22, 0})},
            {"pseudo skill 20000", [&] { mode.SendMsg(MM_USE_SKILL, 20000, 0x55, 0, 0); },
             Bytes({0xE5, 0x01, 0x55, 0, 0, 0})},
            {"pseudo skill 20001", [&] { mode.SendMsg(MM_USE_SKILL, 20001, 0x55, 0, 0); },
             Bytes({0xF9, 0x01, 0x55, 0, 0, 0})},
            {"level 0 for a skill nobody knows", [&] { mode.SendMsg(MM_USE_SKILL, 999, 0x55, 0, 0); },
             Bytes({0x38, 0x04, 0, 0, 0xE7, 0x03, 0x55, 0, 0, 0})},
        };
        for (const auto& c : cases) {
            c.send();
            EXPECT_EQ(Received(), Hex(c.bytes)) << c.what;
        }
    });
}

// With 5 levels learned, the wheel clamps at both ends: 3 + 5 = 8 becomes 5, and 3 - 10 = -7
// becomes 1. Skill 29 may not be used at a chosen level according to the script, so it shows 5
// although aiming began with 3.
TEST_F(SkillMsgTest, TheLevelWheelStaysWithinTheLearnedLevels) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_luaState = &m_host;
        g_gameState.AddSkill(Skill(28, 16, 5), false);
        g_gameState.AddSkill(Skill(29, 16, 5), false);
        // Only this record has a range, 9, so the checks after the loop can tell which record the
        // aiming range was taken from.
        const SSkillRecord heal = Skill(28, 16, 5, 9);
        const SSkillRecord other = Skill(29, 16, 5);
        const struct {
            const char* what;
            const SSkillRecord* record;
            int start;
            int message;
            int step;
            int level;
        } cases[] = {
            {"up by 5 from 3", &heal, 3, MM_SKILL_LEVEL_UP, 5, 5},
            {"down by 10 from 3", &heal, 3, MM_SKILL_LEVEL_DOWN, 10, 1},
            {"up by 1 from 4", &heal, 4, MM_SKILL_LEVEL_UP, 1, 5},
            {"no level use", &other, 3, MM_SKILL_LEVEL_UP, 1, 5},
        };
        for (const auto& c : cases) {
            // Aiming begins anew for each case, which replaces the skill and level left by the
            // case before. The 4 is the aiming kind that MM_GET_SKILL_AIM must still return after
            // the wheel has turned.
            mode.SendMsg(MM_BEGIN_SKILL_AIM, 4, Ptr(c.record), c.start, 0);
            mode.SendMsg(c.message, c.step, 0, 0, 0);
            EXPECT_EQ(mode.SendMsg(MM_GET_SKILL_LEVEL, 0, 0, 0, 0), c.level) << c.what;
            EXPECT_EQ(mode.SendMsg(MM_GET_SKILL_AIM, 0, 0, 0, 0), 4) << c.what;
        }
        // The last case aimed with skill 29, whose record has range 0, so the 9 of the earlier
        // cases must be gone.
        EXPECT_EQ(mode.m_skillTargetRange, 0);
        mode.SendMsg(MM_BEGIN_SKILL_AIM, 4, Ptr(&heal), 2, 0);
        EXPECT_EQ(mode.m_skillTargetRange, 9);
        mode.SendMsg(MM_END_SKILL_AIM, 0, 0, 0, 0);
        EXPECT_EQ(mode.m_skillTargetKind, 0);
        EXPECT_EQ(mode.m_skillTargetSkillId, 0);
        EXPECT_EQ(mode.m_skillTargetLevel, 0);
    });
}

// Picking a type 4 skill sends it without aiming, and the skill id decides the target: skill 8
// goes to the account id 0x101, skill 8002 (0x1F42) to the homunculus id 0x202. The level is the
// one passed with the pick.
TEST_F(SkillMsgTest, ASelfSkillIsUsedAtOnceOnItsOwner) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_accountId = 0x101;
        g_gameState.m_homunId = 0x202;
        const SSkillRecord self = Skill(8, 4, 3);
        const SSkillRecord homun = Skill(8002, 4, 2);
        const SSkillRecord aimed = Skill(28, 2, 3);
        Received();
        mode.SendMsg(MM_SKILL_PICK, Ptr(&self), 3, 0, 0);
        EXPECT_EQ(Received(), Hex(Bytes({0x38, 0x04, 3, 0, 8, 0, 0x01, 0x01, 0, 0})));
        EXPECT_EQ(mode.m_skillTargetKind, 0) << "nothing aimed";
        mode.SendMsg(MM_SKILL_PICK, Ptr(&homun), 2, 0, 0);
        EXPECT_EQ(Received(), Hex(Bytes({0x38, 0x04, 2, 0, 0x42, 0x1F, 0x02, 0x02, 0, 0})));
        mode.SendMsg(MM_SKILL_PICK, Ptr(&aimed), 3, 0, 0);
        // A skill that needs a target sends nothing yet; the pick only fills the aiming state.
        EXPECT_EQ(Received(), "");
        EXPECT_EQ(mode.m_skillTargetKind, 1) << "type 2 aims with kind 1";
        EXPECT_EQ(mode.m_skillTargetSkillId, 28);
    });
}

// Tries skills 154 and 41 on both sides of their SP limits, 40 and 30, and then without a cart,
// mounted or restricted. A refusal must show exactly one line and send nothing; an accepted use
// sends something and shows no line.
TEST_F(SkillMsgTest, RefusedSkillUsesShowTheirLines) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        CPlayer* player = mode.GetWorld()->player;
        Received();
        TakeLines();
        // The server's cart status (673) for the player: on with the cart's kind, or off.
        const auto cart = [&](bool on) {
            // The two states use different packets: switching on takes 0x983 with five further
            // values, switching off takes the shorter 0x196.
            testsupport::PacketBuilder packet(on ? 0x983 : 0x196);
            packet.U16(673).U32(static_cast<std::uint32_t>(g_gameState.m_accountId)).U8(on ? 1 : 0);
            if (on) {
                packet.U32(9999).U32(9999).I32(2).I32(0).I32(0);
            }
            std::vector<BYTE> bytes = packet.Build();
            // Places the packet in the connection's incoming data and dispatches it at once, so
            // the cart state is settled before the skill is used.
            GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
            mode.DispatchPackets();
        };
        // The cases without a cart have enough SP, so the cart is their only reason for refusal.
        // The last one shows that the player's restriction does not hold back a homunculus skill.
        const struct {
            const char* what;
            int skill;
            int sp;
            bool cart;
            std::uint32_t option;
            int restricted;
            const char* line;
            bool sent;
        } cases[] = {
            {"154 with 39 SP", 154, 39, true, 0, 0, "low sp", false},
            {"154 with 40 SP", 154, 40, true, 0, 0, nullptr, true},
            {"154 without a cart", 154, 40, false, 0, 0, "no cart", false},
            {"154 mounted", 154, 90, true, 1u << 22, 0, "mounted", false},
            {"41 with 29 SP", 41, 29, true, 0, 0, "low sp", false},
            {"41 with 30 SP", 41, 30, true, 0, 0, nullptr, true},
            {"41 without a cart", 41, 90, false, 0, 0, "no cart", false},
            {"a restricted player", 28, 90, true, 0, 1, "restricted", false},
            {"a restricted player, a homunculus skill", 8002, 90, true, 0, 1, nullptr, true},
        };
        for (const auto& c : cases) {
            g_gameState.SetSp(c.sp);
            cart(c.cart);
            // Emptied after the cart status has been handled, so that output from the status is
            // not counted as output of the skill.
            Received();
            TakeLines();
            g_gameState.m_effectState = c.option;
            player->m_skillRestricted = c.restricted;
            // A window opened by an earlier accepted case would make a later refusal look like a
            // success.
            g_windowMgr.DeleteWindow(WID_SELECTCARTWND);
            mode.SendMsg(MM_USE_SKILL, c.skill, 0x55, 1, 0);
            EXPECT_EQ(!Received().empty(), c.sent) << c.what;
            const auto lines = TakeLines();
            if (c.line == nullptr) {
                EXPECT_TRUE(lines.empty()) << c.what;
            } else {
                // Must be fatal, because the next checks read lines[0]. It leaves the lambda, so
                // the remaining cases are not run after such a failure.
                ASSERT_EQ(lines.size(), 1u) << c.what;
                EXPECT_EQ(lines[0].first, c.line) << c.what;
                EXPECT_EQ(lines[0].second, 0xFFu) << c.what;
            }
            // Only skill 154 is tied to the cart selection window, which opens exactly when the
            // use is accepted.
            if (c.skill == 154) {
                EXPECT_EQ(g_windowMgr.GetWindow(WID_SELECTCARTWND) != nullptr, c.sent) << c.what;
            }
        }
    });
}

TEST_F(SkillMsgTest, TheShoutStampsTheTimeAndSpeaksOverTheCaster) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // The shout takes the skill name from the script, so the host has to be set before the
        // messages are sent.
        g_gameState.m_luaState = &m_host;
        mode.GetWorld()->CreatePlayer();
        CPlayer* player = mode.GetWorld()->player;
        mode.SendMsg(MM_SKILL_SHOUT, 389, Ptr(player), 5, 0);
        m_clock.Advance(10);
        ASSERT_EQ(player->GetBalloon(), nullptr) << "389 says nothing";
        mode.SendMsg(MM_SKILL_SHOUT, 28, Ptr(player), 5, 0);
        // Fatal for the same reason as a null check: the next line reads the balloon. Its text is
        // the script's name for 28 followed by " !!".
        ASSERT_NE(player->GetBalloon(), nullptr);
        EXPECT_EQ(player->GetBalloon()->GetLine(0), "Heal !!");
    });
}

// Using skill 93 stores its target id as the examined monster. Skill 28 is used first with a
// different target, 0x66, to show that the id is not stored for that skill.
TEST_F(SkillMsgTest, Skill93NamesTheMonsterTheInformationWindowShows) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_examinedMonsterId = 0;
        mode.SendMsg(MM_USE_SKILL, 28, 0x66, 1, 0);
        EXPECT_EQ(g_gameState.m_examinedMonsterId, 0) << "another skill leaves it";
        mode.SendMsg(MM_USE_SKILL, 93, 0x77, 1, 0);
        EXPECT_EQ(g_gameState.m_examinedMonsterId, 0x77);
    });
}

} // namespace
