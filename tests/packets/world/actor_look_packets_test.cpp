// Look, state, cell and parameter changes, and chat-room titles above their owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/pc.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "entry_test_actor.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/controls/ui_emblem_wnd.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world_packet_fixture.h"

namespace {

using entrytest::SentMsg;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::Feed;

// Serves as the account id in the game state, so packets with this id concern the player, while id
// 600 is another actor.
constexpr std::uint32_t kPlayerId = 2000001;

// Writes down the look setters it is called with.
class LookActor : public entrytest::KeepingActor {
public:
    // The overrides only write the call down and do not pass it to the base class. SetJob is not
    // overridden, so a job change still takes effect and can be read back.
    void SetHead(int v) override { Note("SetHead(" + std::to_string(v) + ")"); }
    void SetWeaponShield(int w, int s) override { Note("SetWeaponShield(" + Pair(w, s) + ")"); }
    // Noted under its own name because the two look packets reach the weapon by different setters,
    // and the test has to tell them apart.
    void UpdateWeaponShield(int w, int s) override { Note("UpdateWeaponShield(" + Pair(w, s) + ")"); }
    void SetAccessory1(int v) override { Note("SetAccessory1(" + std::to_string(v) + ")"); }
    void SetAccessory2(int v) override { Note("SetAccessory2(" + std::to_string(v) + ")"); }
    void SetAccessory3(int v) override { Note("SetAccessory3(" + std::to_string(v) + ")"); }
    void SetShield(int v) override { Note("SetShield(" + std::to_string(v) + ")"); }
    void SetAppearanceExtra(int v) override { Note("SetAppearanceExtra(" + std::to_string(v) + ")"); }
    void UpdateHeadSprite() override { Note("UpdateHeadSprite"); }
    void UpdateHeadPalette() override { Note("UpdateHeadPalette"); }
    void UpdateBodyPalette() override { Note("UpdateBodyPalette"); }
    void SetBodyPalette(int v) override { Note("SetBodyPalette(" + std::to_string(v) + ")"); }
    void SetHeadPalette(int v) override { Note("SetHeadPalette(" + std::to_string(v) + ")"); }
    void SetRobe(int v, int keep) override { Note("SetRobe(" + Pair(v, keep) + ")"); }
    void SetBodyVariant(int v, int refresh) override { Note("SetBodyVariant(" + Pair(v, refresh) + ")"); }

    // The calls in the order they came, separated by single spaces, so one string comparison
    // checks which setters ran, with what values and in what order.
    std::string calls;

private:
    static std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
    void Note(const std::string& call) { calls += (calls.empty() ? "" : " ") + call; }
};

// Adds the actor to the object list and the actor list, the two places where an actor made by an
// entry packet is found as well.
LookActor* AddLookActor(CGameMode& mode, int id, int job, std::vector<SentMsg>* sent) {
    auto* actor = new LookActor;
    actor->sent = sent;
    actor->m_id = id;
    actor->SetJob(job);
    mode.GetWorld()->objects.push_back(actor);
    mode.GetWorld()->actors.push_back(actor);
    return actor;
}

// Version 1 is packet 0xC3 with a one-byte value. It ignores `second` and cuts larger values, so
// 261 would go out as 5 and jobs such as 4003 need version 2. Version 2 is 0x1D7 with two 32-bit
// values.
std::vector<BYTE> Look(int version, std::uint32_t id, int type, std::uint32_t value, std::uint32_t second = 0) {
    if (version == 1) {
        return PacketBuilder(0xC3)
            .U32(id)
            .U8(static_cast<std::uint8_t>(type))
            .U8(static_cast<std::uint8_t>(value))
            .Build();
    }
    return PacketBuilder(0x1D7).U32(id).U8(static_cast<std::uint8_t>(type)).U32(value).U32(second).Build();
}

class ActorLookPackets : public gamemodetest::GameModeTest {
protected:
    // The account id is set after the base set-up, so that nothing done there can replace it.
    void SetUp() override {
        GameModeTest::SetUp();
        g_gameState.m_accountId = static_cast<std::int32_t>(kPlayerId);
    }
    std::vector<SentMsg> m_sent;
};

// Compares the complete list of calls, so an extra setter fails the test just as a forgotten one
// does.
TEST_F(ActorLookPackets, EachLookTypeReachesItsSetterOnAnotherActor) {
    struct Case {
        int version;
        int type;
        std::uint32_t value;
        std::uint32_t second;
        const char* calls;
    };
    // An empty string means that the type reaches no setter, as with type 8 in version 2. Type 11
    // ignores its value and zeroes the accessories and the robe. A version 2 weapon also sets the
    // shield from the second value, and 0xFFFFFFFB arrives as -5 with a shield of -1.
    const Case cases[] = {
        {1, 0, 5, 0, "UpdateHeadSprite UpdateHeadPalette UpdateBodyPalette"},
        {1, 1, 5, 0, "SetHead(5) UpdateHeadSprite UpdateHeadPalette"},
        {1, 2, 5, 0, "SetWeaponShield(5,0)"},
        {1, 3, 5, 0, "SetAccessory1(5)"},
        {1, 4, 5, 0, "SetAccessory2(5)"},
        {1, 5, 5, 0, "SetAccessory3(5)"},
        {1, 6, 5, 0, "SetHeadPalette(5)"},
        {1, 7, 5, 0, "SetBodyPalette(5)"},
        {1, 8, 5, 0, "SetShield(5)"},
        {1, 9, 5, 0, ""},
        {1, 12, 5, 0, ""},
        {2, 0, 4003, 0, "UpdateHeadSprite UpdateHeadPalette UpdateBodyPalette"},
        {2, 1, 5, 0, "SetHead(5) UpdateHeadSprite UpdateHeadPalette"},
        {2, 2, 0, 0, "UpdateWeaponShield(0,0) SetShield(0)"},
        {2, 2, 0xFFFFFFFB, 0, "UpdateWeaponShield(-5,-1) SetShield(0)"},
        {2, 3, 5, 0, "SetAccessory1(5)"},
        {2, 6, 5, 0, "SetHeadPalette(5)"},
        {2, 7, 5, 0, "SetBodyPalette(5)"},
        {2, 8, 5, 0, ""},
        {2, 9, 5, 0, "SetAppearanceExtra(5)"},
        {2, 10, 5, 0, ""},
        {2, 11, 5, 0, "SetAccessory1(0) SetAccessory2(0) SetAccessory3(0) SetRobe(0,0)"},
        {2, 12, 5, 0, "SetRobe(5,0)"},
        {2, 13, 5, 0, "SetBodyVariant(5,1)"},
        {2, 14, 5, 0, ""},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            // A new actor in each pass, so its call list starts empty.
            LookActor* actor = AddLookActor(mode, 600, 1, &m_sent);
            Feed(mode, Look(c.version, 600, c.type, c.value, c.second));
            EXPECT_EQ(actor->calls, c.calls) << c.version << " type " << c.type;
            // A job change leaves no SetJob entry in the list, so it is checked through the job
            // the actor now shows.
            if (c.type == 0) {
                EXPECT_EQ(actor->GetDisplayJob(), static_cast<int>(c.value));
            }
        });
    }
}

// Looks at the game state field behind each type. Type 8 changes the shield in version 1 but
// leaves it in version 2, and type 11 writes 0 whatever value was sent.
TEST_F(ActorLookPackets, EachLookTypeOfThePlayerGoesToTheGameStateFirst) {
    struct Case {
        int version;
        int type;
        std::uint32_t value;
        // A pointer to member lets one loop preset and check a different field for each case.
        std::int32_t CGameState::*field;
        std::int32_t expected; // the field's value afterwards (it starts at 9)
    };
    const Case cases[] = {
        {1, 1, 5, &CGameState::m_headStyle, 5},       {1, 2, 5, &CGameState::m_weapon, 5},
        {1, 3, 5, &CGameState::m_accessoryBottom, 5}, {1, 4, 5, &CGameState::m_accessoryTop, 5},
        {1, 5, 5, &CGameState::m_accessoryMid, 5},    {1, 6, 5, &CGameState::m_headPalette, 5},
        {1, 7, 5, &CGameState::m_bodyPalette, 5},     {1, 8, 5, &CGameState::m_shield, 5},
        {2, 8, 5, &CGameState::m_shield, 9},          {2, 11, 5, &CGameState::m_accessoryTop, 0},
        {2, 11, 5, &CGameState::m_robe, 0},           {2, 12, 5, &CGameState::m_robe, 5},
        {2, 13, 5, &CGameState::m_bodyStyle, 5},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            mode.GetWorld()->CreatePlayer();
            // 9 is neither the 5 that is sent nor the 0 of a reset, so an untouched field can be
            // recognised.
            g_gameState.*c.field = 9;
            Feed(mode, Look(c.version, kPlayerId, c.type, c.value));
            EXPECT_EQ(g_gameState.*c.field, c.expected) << c.version << " type " << c.type;
        });
    }
}

// The palette follows the job only between 0 and 1 here: job 4003 raises 0 to 1, jobs 7 and 4010
// lower 1 to 0, and a palette of 3 stays 3 under job 4003.
TEST_F(ActorLookPackets, AJobChangeOfThePlayerSetsTheBodyPaletteOfTheFirstJobs) {
    struct Case {
        int version;
        std::uint32_t job;
        int paletteBefore;
        int paletteAfter;
    };
    for (const Case c : {Case{1, 7, 1, 0}, Case{2, 4003, 0, 1}, Case{2, 4010, 1, 0}, Case{2, 4003, 3, 3}}) {
        RunInGameMode([&](CGameMode& mode) {
            mode.GetWorld()->CreatePlayer();
            g_gameState.m_bodyPalette = c.paletteBefore;
            Feed(mode, Look(c.version, kPlayerId, 0, c.job));
            EXPECT_EQ(g_gameState.m_bodyPalette, c.paletteAfter) << c.job;
            EXPECT_EQ(g_gameState.m_job, static_cast<std::int32_t>(c.job));
        });
    }
}

TEST_F(ActorLookPackets, AJobChangeForAGroundSkillObjectChangesItsKind) {
    RunInGameMode([&](CGameMode& mode) {
        auto* skill = new CSkill(900);
        mode.AddToWorld(skill);
        // The object is registered in the world and on the ground skill list as well.
        mode.GetWorld()->groundSkills.push_back(skill);
        // The head type with the same value 45 must leave the kind at 126; only type 0, the job,
        // may change it.
        Feed(mode, Look(1, 900, 1, 45));
        EXPECT_EQ(skill->GetDisplayJob(), 126) << "other look types pass it by";
        Feed(mode, Look(1, 900, 0, 45));
        EXPECT_EQ(skill->GetDisplayJob(), 45);
    });
}

// The packets differ in the width of the options, 16 bits in 0x119 and 32 in 0x229. The message
// reorders the fields: the options, third in the packet, become state[1], and the second field
// moves to state[2].
TEST_F(ActorLookPackets, StateChangesReachTheActorAndThePlayersGameState) {
    for (const int version : {1, 2}) {
        m_sent.clear();
        RunInGameMode([&](CGameMode& mode) {
            entrytest::KeepingActor* actor = entrytest::AddKeepingActor(mode, 600, 1, &m_sent);
            PacketBuilder b(version == 1 ? 0x119 : 0x229);
            b.U32(600).I16(2).I16(4);
            if (version == 1) {
                b.I16(-2).U8(7);
            } else {
                // Needs more than 16 bits, so a handler that cut it short would show 0x2345.
                b.U32(0x12345).U8(7);
            }
            Feed(mode, b.Build());
            const std::vector<SentMsg> states = actor->Of(AM_SET_BODY_STATE);
            ASSERT_EQ(states.size(), 1u);
            EXPECT_EQ(states[0].state[0], 2);
            EXPECT_EQ(states[0].state[1], version == 1 ? -2 : 0x12345) << "16-bit options keep their sign";
            EXPECT_EQ(states[0].state[2], 4);
            EXPECT_EQ(states[0].state[3], 7);
        });
    }
}

// Each step sends a full set of option bits, and what happens depends on the difference from the
// set before. The steps therefore build on each other and cannot be reordered.
TEST_F(ActorLookPackets, AStateChangeStartsAndStopsTheVisualOfEachOptionBitThatChanged) {
    RunInGameMode([&](CGameMode& mode) {
        entrytest::KeepingActor* actor = entrytest::AddKeepingActor(mode, 600, 1, &m_sent);
        actor->passOn = true;
        // Clears the record first, so the checks after each step see only the messages of that
        // step.
        auto state = [&](std::uint32_t options) {
            m_sent.clear();
            Feed(mode, PacketBuilder(0x229).U32(600).I16(0).I16(0).U32(options).U8(0).Build());
        };
        const std::uint32_t falcon = 1u << 4;
        const std::uint32_t warg = 1u << 20;
        // Bits 5, 19 and 26 each cause a refresh of their own, so turning on all three gives three
        // messages.
        const std::uint32_t mounts = (1u << 5) | (1u << 19) | (1u << 26);
        state(falcon | mounts);
        EXPECT_EQ(actor->Of(AM_SHOW_FALCON).size(), 1u);
        EXPECT_EQ(actor->Of(AM_REFRESH_LOOK).size(), 3u) << "one refresh per mount bit that came on";
        EXPECT_TRUE(actor->Of(AM_SHOW_WARG).empty());

        state(falcon | mounts);
        EXPECT_TRUE(actor->Of(AM_SHOW_FALCON).empty()) << "an unchanged bit starts nothing";
        EXPECT_TRUE(actor->Of(AM_REFRESH_LOOK).empty());

        // Relative to the step before, bit 4 goes off, bit 20 comes on, bits 5 and 26 go off and
        // bit 19 stays.
        state(warg | (1u << 19));
        EXPECT_EQ(actor->Of(AM_HIDE_FALCON).size(), 1u);
        EXPECT_EQ(actor->Of(AM_SHOW_WARG).size(), 1u);
        EXPECT_EQ(actor->Of(AM_REFRESH_LOOK_OFF).size(), 2u) << "bits 5 and 26 went off, 19 stayed";
        EXPECT_TRUE(actor->Of(AM_REFRESH_LOOK).empty());

        // Bit 20 is no longer set, so the warg has to go in the same step that hides the body.
        state(1u << 2);
        EXPECT_EQ(actor->m_isVisible, 0) << "cloaking hides the body";
        EXPECT_EQ(actor->Of(AM_HIDE_WARG).size(), 1u);
        state(0);
        EXPECT_EQ(actor->m_isVisible, 1);
    });
}

TEST_F(ActorLookPackets, HidingOrCloakingSendsTheEmblemAndWordWindowsAwayAndReappearingBringsTheEmblemBack) {
    // Bits 1, 2 and 6, each tried alone, since any one of them is enough to hide the character.
    for (const std::uint32_t hidden : {0x2u, 0x4u, 0x40u}) {
        RunInGameMode([&](CGameMode& mode) {
            mode.GetWorld()->mapKindFlag2 = 1;
            auto* pc = new CPc;
            pc->m_id = 600;
            pc->m_guildId = 9;
            mode.GetWorld()->objects.push_back(pc);
            mode.GetWorld()->actors.push_back(pc);
            mode.MakeEmblemWnd(pc, 9, 0);
            mode.MakeWordDisplayWnd(pc);
            UIWindow* emblem = pc->m_emblemWnd;
            // Both windows must exist first, or the null checks after hiding would pass without
            // proving anything.
            ASSERT_NE(emblem, nullptr);
            ASSERT_NE(pc->m_wordDisplayWnd, nullptr);

            Feed(mode, PacketBuilder(0x229).U32(600).I16(0).I16(0).U32(hidden).U8(0).Build());
            EXPECT_EQ(pc->m_emblemWnd, nullptr) << hidden;
            EXPECT_EQ(pc->m_wordDisplayWnd, nullptr) << hidden;

            // Options 0 end the hiding. Only the emblem window is expected back; the word window
            // is not checked again.
            Feed(mode, PacketBuilder(0x229).U32(600).I16(0).I16(0).U32(0).U8(0).Build());
            auto* shown = dynamic_cast<UIEmblemWnd*>(pc->m_emblemWnd);
            ASSERT_NE(shown, nullptr) << hidden;
            EXPECT_EQ(shown->GetActorId(), 600);
            EXPECT_TRUE(g_windowMgr.IsInZList(shown));
        });
    }
}

// Both versions store the health state, but only the newer one lists the status icon. The icon
// depends on comparing the new bits with the stored ones, so storing first would leave no change
// to see.
TEST_F(ActorLookPackets, TheNewerStateOfThePlayerSwitchesItsStateIconsBeforeStoringIt) {
    for (const int version : {1, 2}) {
        RunInGameMode([&](CGameMode& mode) {
            mode.GetWorld()->CreatePlayer();
            g_statusIconList.clear();
            // The stored states start at zero, so health bit 0 counts as newly set.
            g_gameState.m_bodyState = 0;
            g_gameState.m_healthState = 0;
            g_gameState.m_equipWndValue = 0;
            // Opened so that its closing can be seen: the options sent are 0, and both versions
            // must close the window.
            g_windowMgr.MakeWindow(WID_MERCHANTITEMWND);
            PacketBuilder b(version == 1 ? 0x119 : 0x229);
            // Health bit 0 has the status icon 883.
            b.U32(kPlayerId).I16(0).I16(1);
            if (version == 1) {
                b.I16(0).U8(0);
            } else {
                b.U32(0).U8(0);
            }
            Feed(mode, b.Build());
            EXPECT_EQ(g_gameState.m_healthState, 1);
            int listed = 0;
            for (const SStatusIconEntry& entry : g_statusIconList) {
                listed += entry.statusId == 883 ? 1 : 0;
            }
            EXPECT_EQ(listed, version == 2 ? 1 : 0) << version;
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTITEMWND), nullptr) << "no cart";
            // The icon list is global, so the entry is removed before other tests can find it.
            g_statusIconList.clear();
        });
    }
}

// Both packets have the same body and lead to the same message; only a4 tells them apart, 0 for
// 0x88 and 1 for 0x8CD.
TEST_F(ActorLookPackets, CellFixesGoToTheActorWithTheirFlag) {
    for (const WORD id : {WORD{0x88}, WORD{0x8CD}}) {
        m_sent.clear();
        RunInGameMode([&](CGameMode& mode) {
            entrytest::KeepingActor* actor = entrytest::AddKeepingActor(mode, 600, 1, &m_sent);
            Feed(mode, PacketBuilder(id).U32(600).I16(21).I16(22).Build());
            const std::vector<SentMsg> fixes = actor->Of(AM_STOP_AT_CELL);
            ASSERT_EQ(fixes.size(), 1u);
            EXPECT_EQ(fixes[0].a1, 21);
            EXPECT_EQ(fixes[0].a2, 22);
            EXPECT_EQ(fixes[0].a3, 0);
            EXPECT_EQ(fixes[0].a4, id == 0x88 ? 0 : 1);
        });
    }
}

TEST_F(ActorLookPackets, OnlyParameterKindFourIsKept) {
    RunInGameMode([&](CGameMode& mode) {
        entrytest::KeepingActor* actor = entrytest::AddKeepingActor(mode, 600, 1, &m_sent);
        // Kind 3 must leave the field at 0. The two packets carry different values, 70 and 71, so
        // the result shows which one was stored.
        Feed(mode, PacketBuilder(0x1AB).U32(600).U16(3).U32(70).Build());
        EXPECT_EQ(actor->m_param4, 0);
        Feed(mode, PacketBuilder(0x1AB).U32(600).U16(4).U32(71).Build());
        EXPECT_EQ(actor->m_param4, 71);
    });
}

TEST_F(ActorLookPackets, AChatRoomTitleIsCutToSixtyCharactersAndItsOwnerRemembered) {
    RunInGameMode([&](CGameMode& mode) {
        entrytest::AddKeepingActor(mode, 600, 1, &m_sent, true);
        const std::string title(70, 'r');
        // After the owner and room ids come the limit 20 and the present number 3. The title shows
        // them the other way round, as (3/20).
        Feed(mode, PacketBuilder(0xD7, true).U32(600).U32(31).U16(20).U16(3).U8(1).Text(title).Build());
        EXPECT_EQ(mode.m_chatRoomOwners[31], 600u);
        CGameActor* owner = mode.GetWorld()->FindActor(600);
        ASSERT_NE(owner->GetChatRoomTitle(), nullptr);
        ASSERT_NE(owner->GetChatRoomTitle()->GetLabel(), nullptr);
        const std::string shown = owner->GetChatRoomTitle()->GetLabel()->GetText();
        // The cut applies to the title alone; the count is added after the 60 characters and is
        // not part of them.
        EXPECT_EQ(shown, std::string(60, 'r') + " (3/20)");
        // An owner out of view is still remembered.
        Feed(mode, PacketBuilder(0xD7, true).U32(601).U32(32).U16(20).U16(3).U8(1).Text("x").Build());
        EXPECT_EQ(mode.m_chatRoomOwners[32], 601u);
    });
}

} // namespace
