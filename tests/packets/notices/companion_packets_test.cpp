// The pet's and the homunculus's states and food results, the mercenary's and the
// elemental's records and parameters, and the pet's evolution result, fed through the game
// mode's dispatch.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "actors/game_object.h"
#include "chat_line_records.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "notice_fixture.h"
#include "support/child_windows.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/windows/general/ui_item_identify_wnd.h"
#include "ui/windows/items/ui_skill_list_wnd.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::ActorMsg;

// Feeds the packets about pets, homunculi, mercenaries and elementals to a running game mode and
// checks the companion fields of g_gameState, the messages the actors get, the chat lines and the
// window redraws. Small builders lay out the packets, while recording actors and counting windows
// catch the side effects. The tests by kind compare one whole outcome, so that an unwanted change
// shows as well as a missing one. The companion state is global and outlives a test, so
// ResetCompanions puts it back before and after each test, and again for each case of the tests by
// kind.
constexpr int kMercId = 3100001;
constexpr int kElementalId = 3100002;
constexpr int kMercJob = 6020;

int Count(const std::vector<ActorMsg>& messages, std::int64_t message) {
    int count = 0;
    for (const ActorMsg& msg : messages) {
        count += msg.message == message ? 1 : 0;
    }
    return count;
}

// The eight values are 10 to 80, so index i has to hold 10 * (i + 1). 70000 and 80000 do not fit
// into 16 bits and -3 needs its sign, so a field read with the wrong width or sign shows up.
std::vector<BYTE> MercInfo(std::int32_t id, const std::string& name) {
    PacketBuilder builder(0x29B);
    builder.I32(id);
    for (int i = 0; i < 8; ++i) {
        builder.I16(static_cast<std::int16_t>(10 * (i + 1)));
    }
    builder.Fixed(name, 24).I16(42).I32(900).I32(1000).I32(80).I32(120).U32(1800000000u);
    builder.I16(-3).U32(70000).U32(80000).I16(9);
    return builder.Build();
}

// The parameter packets of the mercenary (0x2A2), the elemental (0x81E) and the homunculus (0x7DB)
// share this layout, so the id is left to the caller.
std::vector<BYTE> Param(WORD id, std::uint16_t number, std::int32_t value) {
    return PacketBuilder(id).U16(number).I32(value).Build();
}

// The kind is a signed byte on the wire: the cast sends -1 as 255, and the handler has to find no
// kind for it.
std::vector<BYTE> PetInfo(std::int8_t kind, std::int32_t id, std::int32_t value) {
    return PacketBuilder(0x1A4).U8(static_cast<std::uint8_t>(kind)).I32(id).I32(value).Build();
}

// A byte of 0xEE comes before the kind. A handler that took the kind from that place would match
// none of the kinds, and the cases that expect a change would fail.
std::vector<BYTE> HomunInfo(std::int8_t kind, std::int32_t id, std::int32_t value) {
    return PacketBuilder(0x230).U8(0xEE).U8(static_cast<std::uint8_t>(kind)).I32(id).I32(value).Build();
}

// A companion actor that also keeps the states it enters and the jobs its sprite is reset for.
class CompanionActor : public worldpackets::RecordingActor {
public:
    // State and flag are packed into one number, state 2 with flag 1 giving 21. This stays
    // unambiguous as long as the flag is a single digit from 0 to 9. Neither override calls its
    // base, so the actor just records.
    void SetState(int state, int flag) override { states.push_back(state * 10 + flag); }
    void SetJobSprite(int job) override { sprites.push_back(job); }
    std::vector<int> states;
    std::vector<int> sprites;
};

// The same actor goes into both the object list and the actor list of the world. It keeps the
// pointer to the caller's vector, which therefore has to live as long as messages can arrive.
// SetJob runs before the test gets the actor and may already have recorded a sprite, so callers
// that check the sprites clear them first.
CompanionActor* AddCompanion(CGameMode& mode, int id, int job, std::vector<ActorMsg>* messages) {
    auto* actor = new CompanionActor;
    actor->messages = messages;
    actor->m_id = id;
    actor->SetJob(job);
    mode.GetWorld()->objects.push_back(actor);
    mode.GetWorld()->actors.push_back(actor);
    return actor;
}

// A window that counts its redraws.
class CountingWnd : public UIRecordingPlaceholderWnd {
public:
    explicit CountingWnd(const char* className) : UIRecordingPlaceholderWnd(className, 0) {}
    void Invalidate() override {
        ++redraws;
        UIRecordingPlaceholderWnd::Invalidate();
    }
    int redraws = 0;
};

// The redraws of the open window of the id since the last call; -1 when it is not open.
int TakeRedraws(int windowId) {
    // The cast gives null both for a window that is not open and for one of another class, so -1
    // can also mean that the counting class was not registered for this id.
    auto* window = dynamic_cast<CountingWnd*>(g_windowMgr.GetWindow(windowId));
    if (window == nullptr) {
        return -1;
    }
    const int redraws = window->redraws;
    window->redraws = 0;
    return redraws;
}

// {1, 2} becomes "{ 1 2 }" and an empty list "{ }", so a failure message shows that nothing was
// recorded.
std::string Ints(const std::vector<int>& values) {
    std::string text;
    for (int v : values) {
        text += " " + std::to_string(v);
    }
    return "{" + text + " }";
}

// What the pet's state notice left.
struct SPetOutcome {
    // The tests fill this struct by position, so a change of the member order has to be made in
    // the initialisers of PetStateByKind too.
    std::int32_t petId, petJob, intimacy, hunger, prevHunger, accessory;
    int gauges;
    int objectType, petValue;
    std::vector<int> states, sprites;
    int petWndRedraws;
    // Comparing every member is what lets a case prove that the fields it does not name stayed as
    // they were.
    bool operator==(const SPetOutcome&) const = default;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct;
// without it a failed comparison would print raw bytes.
void PrintTo(const SPetOutcome& o, std::ostream* out) {
    *out << "pet " << o.petId << " job " << o.petJob << " intimacy " << o.intimacy << " hunger " << o.hunger << "/"
         << o.prevHunger << " accessory " << o.accessory << " gauges " << o.gauges << " type " << o.objectType
         << " value " << o.petValue << " states " << Ints(o.states) << " sprites " << Ints(o.sprites) << " redraws "
         << o.petWndRedraws;
}

// What the homunculus's state notice left.
struct SHomunOutcome {
    // Filled by position as well, in HomunculusStateByKind.
    std::int32_t homunId, present, job, value1, value2;
    std::uint32_t accessory;
    std::vector<int> sprites;
    int windowRedraws;
    bool operator==(const SHomunOutcome&) const = default;
};
void PrintTo(const SHomunOutcome& o, std::ostream* out) {
    *out << "homunculus " << o.homunId << " present " << o.present << " job " << o.job << " values " << o.value1
         << "/" << o.value2 << " accessory " << o.accessory << " sprites " << Ints(o.sprites) << " redraws "
         << o.windowRedraws;
}

// Clear comes first so that the fields not set here have known values.
SItemRecord Item(std::int32_t itemId, std::int32_t index, std::int32_t count) {
    SItemRecord item;
    item.Clear();
    item.SetItemId(itemId);
    item.index = index;
    item.count = count;
    item.identified = 1;
    return item;
}

class CompanionPackets : public NoticeTest {
protected:
    // The counting windows take the place of the real ones because the tests read just their
    // redraws. The egg list is the real window, since hatching takes the egg from its selection.
    void SetUp() override {
        NoticeTest::SetUp();
        ResetCompanions();
        RegisterWindowClass("UIPetInfoWnd", [](int) -> UIWindow* { return new CountingWnd("UIPetInfoWnd"); });
        RegisterWindowClass("UIHomunInfoWnd", [](int) -> UIWindow* { return new CountingWnd("UIHomunInfoWnd"); });
        RegisterWindowClass("UIItemWnd", [](int) -> UIWindow* { return new CountingWnd("UIItemWnd"); });
        RegisterWindowClass("UIPetEggListWnd", [](int) -> UIWindow* { return new UIPetEggListWnd(); });
    }
    void TearDown() override {
        ResetCompanions();
        g_gameState.ClearInventory();
        NoticeTest::TearDown();
    }
    // -1 stands for no companion, no known job and no egg. The player's own job is reset as well,
    // because the warning about a shy and hungry pet depends on it.
    static void ResetCompanions() {
        CGameState& s = g_gameState;
        s.m_mercId = -1;
        s.m_mercPresent = 0;
        s.m_mercJob = -1;
        s.m_mercSkills.clear();
        s.m_mercHp = s.m_mercMaxHp = s.m_mercSp = s.m_mercMaxSp = 0;
        for (std::int32_t& v : s.m_mercValues) {
            v = 0;
        }
        s.m_mercValueA = 0;
        s.m_mercValueC = 0;
        s.m_elementalId = -1;
        s.m_elementalHp = s.m_elementalMaxHp = s.m_elementalSp = s.m_elementalMaxSp = 0;
        s.m_petJob = -1;
        s.m_petEggIndex = -1;
        s.m_petId = -1;
        s.m_petHunger = s.m_petPrevHunger = 100;
        s.m_petIntimacy = 0;
        s.m_petAccessory = 0;
        s.m_homunId = -1;
        s.m_homunPresent = 0;
        s.m_homunJob = -1;
        s.m_homunValue1 = s.m_homunValue2 = 0;
        s.m_homunAccessory = 0;
        s.m_homunExp = s.m_homunHp = s.m_homunSp = 0;
        s.m_homunPendingMotion = 0;
        s.m_job = 0;
    }
};

TEST_F(CompanionPackets, MercenaryRecordIsStoredInWireOrder) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> messages;
        // The record carries no job. It is read from the actor with the record's id, so that actor
        // has to be in the world before the packet arrives.
        worldpackets::AddRecordingActor(mode, kMercId, kMercJob, &messages);
        // A leftover skill shows that a new record empties the skill list.
        g_gameState.m_mercSkills.push_back(SSkillRecord{});
        Feed(mode, MercInfo(kMercId, "Cal%s%n"));
        const CGameState& s = g_gameState;
        EXPECT_EQ(s.m_mercId, kMercId);
        EXPECT_EQ(s.m_mercPresent, 1);
        EXPECT_EQ(s.m_mercJob, kMercJob);
        EXPECT_TRUE(s.m_mercSkills.empty());
        EXPECT_STREQ(s.m_mercName, "Cal%s%n") << "a name is text, never a format";
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(s.m_mercValues[i], 10 * (i + 1)) << i;
        }
        EXPECT_EQ(s.m_mercLevel, 42);
        EXPECT_EQ(s.m_mercHp, 900);
        EXPECT_EQ(s.m_mercMaxHp, 1000);
        EXPECT_EQ(s.m_mercSp, 80);
        EXPECT_EQ(s.m_mercMaxSp, 120);
        EXPECT_EQ(s.m_mercExpireTime, 1800000000u);
        EXPECT_EQ(s.m_mercValueA, -3);
        EXPECT_EQ(s.m_mercValueB, 70000u);
        EXPECT_EQ(s.m_mercValueC, 80000u);
        EXPECT_EQ(s.m_mercValueD, 9);
    });
}

// A name of 24 letters leaves no room for a closing zero on the wire, so the stored copy has to
// end with one of its own. No actor is added here, so the job has no source and stays at the -1 of
// the reset.
TEST_F(CompanionPackets, MercenaryNameFillingItsFieldAndMercenaryOutOfView) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, MercInfo(kMercId, std::string(24, 'N')));
        EXPECT_EQ(std::string(g_gameState.m_mercName), std::string(24, 'N')) << "the field's end stops the name";
        EXPECT_EQ(g_gameState.m_mercId, kMercId);
        EXPECT_EQ(g_gameState.m_mercJob, -1) << "no actor: the job is kept";
    });
}

// After the reset there is no mercenary, so parameter 5, which otherwise sets the HP, is dropped.
TEST_F(CompanionPackets, MercenaryParameterBeforeAnyRecordDoesNothing) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, Param(0x2A2, 5, 777));
        EXPECT_EQ(g_gameState.m_mercHp, 0);
    });
}

// The values 11 to 20 and 99 are all different, so the final state tells which number wrote which
// field. The record has to come first, or the parameters would be dropped.
TEST_F(CompanionPackets, MercenaryParametersByNumber) {
    struct Case {
        std::uint16_t number;
        std::int32_t value;
    };
    // The numbers do not follow the order of the stored values: 41 goes to index 0, 49 to 2, 53 to
    // 7 and 165 to 6.
    const Case cases[] = {{5, 11}, {6, 12}, {7, 13}, {8, 14}, {41, 15}, {49, 16}, {53, 17}, {165, 18},
                          {189, 19}, {190, 20}, {9, 99}};
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, MercInfo(kMercId, "Cal"));
        for (const Case& c : cases) {
            Feed(mode, Param(0x2A2, c.number, c.value));
        }
        const CGameState& s = g_gameState;
        EXPECT_EQ(s.m_mercHp, 11);
        EXPECT_EQ(s.m_mercMaxHp, 12);
        EXPECT_EQ(s.m_mercSp, 13);
        EXPECT_EQ(s.m_mercMaxSp, 14);
        EXPECT_EQ(s.m_mercValues[0], 15);
        EXPECT_EQ(s.m_mercValues[2], 16);
        EXPECT_EQ(s.m_mercValues[7], 17);
        EXPECT_EQ(s.m_mercValues[6], 18);
        EXPECT_EQ(s.m_mercValueC, 19u);
        EXPECT_EQ(s.m_mercValueA, 20);
        // No number in the table reaches these four indexes, so they keep the record's 10 * (i +
        // 1): indexes 1, 3, 4 and 5 hold 20, 40, 50 and 60.
        const std::vector<std::int32_t> untouched{s.m_mercValues[1], s.m_mercValues[3], s.m_mercValues[4],
                                                  s.m_mercValues[5]};
        EXPECT_EQ(untouched, (std::vector<std::int32_t>{20, 40, 50, 60})) << "number 9 stores nothing";
    });
}

// The mercenary's skill points come as its parameter 12, as the player's own do: with
// points left its skill list offers the skill-up of a skill that can be raised.
TEST_F(CompanionPackets, MercenarySkillPointsBringTheSkillUpButtonOfItsSkillList) {
    // The real window is needed here, since the test looks at where it puts its button.
    RegisterWindowClass("UISkillListWnd", [](int) -> UIWindow* { return new UISkillListWnd(); });
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, MercInfo(kMercId, "Cal"));
        PacketBuilder skills(0x29D, true);
        skills.U16(8201).U32(1).I16(1).I16(10).I16(2).Fixed("MER_SKILL", 24).U8(1); // can be raised
        Feed(mode, skills.Build());
        auto* list = dynamic_cast<UISkillListWnd*>(g_windowMgr.MakeWindow(WID_SKILLLISTWND2));
        ASSERT_NE(list, nullptr);
        // The button is looked up anew at each use, because the window may rebuild its controls
        // when the points change and a kept pointer could then dangle.
        const auto skillUp = [&] {
            return testsupport::ChildWithId<UIBitmapButton>(*list, UISkillListWnd::CMD_SKILL_UP);
        };
        ASSERT_NE(skillUp(), nullptr);
        // The button is hidden by moving it to x = -200, not by removing it, so its position has
        // to be checked and not just its presence.
        EXPECT_EQ(skillUp()->GetX(), -200) << "no points yet";
        Feed(mode, Param(0x2A2, 12, 1));
        EXPECT_EQ(g_gameState.m_mercSkillPoints, 1);
        EXPECT_EQ(skillUp()->GetX(), 78);
        // Going back to 0 checks that the button also leaves again; a handler that reacted just to
        // a gain would pass the step before.
        Feed(mode, Param(0x2A2, 12, 0));
        EXPECT_EQ(skillUp()->GetX(), -200) << "the last point spent";
    });
}

// The four numbers on the wire are HP, maximum HP, SP and maximum SP. The gauge message carries
// none of them: both arguments checked are 0.
TEST_F(CompanionPackets, ElementalRecordIsStoredAndTheActorTold) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> messages;
        worldpackets::AddRecordingActor(mode, kElementalId, 2114, &messages);
        Feed(mode, PacketBuilder(0x81D).I32(kElementalId).I32(300).I32(400).I32(50).I32(60).Build());
        const CGameState& s = g_gameState;
        EXPECT_EQ(s.m_elementalId, kElementalId);
        EXPECT_EQ(s.m_elementalHp, 300);
        EXPECT_EQ(s.m_elementalMaxHp, 400);
        EXPECT_EQ(s.m_elementalSp, 50);
        EXPECT_EQ(s.m_elementalMaxSp, 60);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, AM_SHOW_HP_GAUGE);
        EXPECT_EQ(messages[0].a1, 0);
        EXPECT_EQ(messages[0].a2, 0);
    });
}

TEST_F(CompanionPackets, ElementalParametersByNumber) {
    struct Case {
        std::uint16_t number;
        std::int32_t hp, maxHp, sp, maxSp;
    };
    // Each row is the full result of sending 7 under one number to the record 300, 400, 50, 60, so
    // a value stored in the wrong field fails twice: once where it is missing and once where it
    // landed.
    const Case cases[] = {
        {5, 7, 400, 50, 60}, {6, 300, 7, 50, 60}, {7, 300, 400, 7, 60}, {8, 300, 400, 50, 7},
        {9, 300, 400, 50, 60}, // stores nothing, still tells the actor
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> messages;
        worldpackets::AddRecordingActor(mode, kElementalId, 2114, &messages);
        for (const Case& c : cases) {
            // Feeding the record again restores the four values for the next case. It also sends a
            // gauge message of its own, so the list is cleared before the parameter is fed.
            Feed(mode, PacketBuilder(0x81D).I32(kElementalId).I32(300).I32(400).I32(50).I32(60).Build());
            messages.clear();
            Feed(mode, Param(0x81E, c.number, 7));
            const CGameState& s = g_gameState;
            EXPECT_EQ((std::vector<std::int32_t>{s.m_elementalHp, s.m_elementalMaxHp, s.m_elementalSp,
                                                 s.m_elementalMaxSp}),
                      (std::vector<std::int32_t>{c.hp, c.maxHp, c.sp, c.maxSp}))
                << c.number;
            EXPECT_EQ(Count(messages, AM_SHOW_HP_GAUGE), 1) << c.number;
        }
    });
}

TEST_F(CompanionPackets, ElementalParameterWithoutElementalDoesNothing) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> messages;
        // The actor has the id -1, the same value that stands for no elemental. A handler that
        // searched for the actor without testing the id first would find this one and send it the
        // gauge message.
        worldpackets::AddRecordingActor(mode, -1, 2114, &messages);
        Feed(mode, Param(0x81E, 5, 7));
        EXPECT_EQ(g_gameState.m_elementalHp, 0);
        EXPECT_TRUE(messages.empty());
    });
}

TEST_F(CompanionPackets, PetEvolutionResults) {
    struct Case {
        std::uint32_t result;
        std::vector<Line> lines;
        bool petForgotten;
    };
    // The message number is 2571 plus the result in the rows with a line: 3 gives 2574 and 5 gives
    // 2576. Result 7 prints nothing but forgets the pet; 6 and 8 do nothing at all.
    const Case cases[] = {
        {0, {{"e2571", 0x000000FF, 0}}, false}, {3, {{"e2574", 0x000000FF, 0}}, false},
        {5, {{"e2576", 0x000000FF, 0}}, false}, {6, {}, false},
        {7, {}, true},                           {8, {}, false},
    };
    LoadMessages({{2571, "e2571"}, {2574, "e2574"}, {2576, "e2576"}});
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            // Set again for each case, because result 7 clears both and the case after it expects
            // them kept.
            g_gameState.m_petJob = 1002;
            g_gameState.m_petEggIndex = 4;
            Feed(mode, PacketBuilder(0x9FC).U32(c.result).Build());
            EXPECT_EQ(TakeLines(), c.lines) << c.result;
            EXPECT_EQ(g_gameState.m_petJob, c.petForgotten ? -1 : 1002) << c.result;
            EXPECT_EQ(g_gameState.m_petEggIndex, c.petForgotten ? -1 : 4) << c.result;
        }
    });
}

TEST_F(CompanionPackets, HomunculusFoodResults) {
    constexpr std::uint32_t kFood = 537;
    constexpr DWORD kFed = 0x00FFFF64;
    constexpr DWORD kRefused = 0x001E1EF5;
    constexpr int kHomunId = 3100003;
    LoadMessages({{591, "%s refused"}, {3281, "ate %s, %d left"}});
    // The item table is global: it is emptied first so that no other entry takes part, and again
    // at the end so that this name does not reach other tests.
    ResetItemTextTables();
    g_itemDescTable[kFood].identifiedDisplayName = "100% Meal";
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> messages;
        worldpackets::AddRecordingActor(mode, kHomunId, 6001, &messages);
        g_gameState.m_homunId = kHomunId;
        SItemRecord food;
        food.Clear();
        food.SetItemId(static_cast<std::int32_t>(kFood));
        food.index = 3;
        food.count = 12;
        food.identified = 1;
        // The fed line takes its count from this record. It shows 12, the number held before the
        // packet, so the notice itself takes no food away.
        g_gameState.UpdateInventoryItem(food, 0);
        g_gameState.m_homunPendingMotion = 0;

        Feed(mode, PacketBuilder(0x22F).U8(1).U32(kFood).Build());
        EXPECT_EQ(ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{{UIM_ADDCHATLINE, "ate 100% Meal, 12 left", kFed, 0, ""}}))
            << "the food's name is an argument, never a format";
        // An accepted meal leaves motion 29 pending and sends the actor nothing. A refused one
        // does the reverse: no motion, but emotion 4 for the actor.
        EXPECT_EQ(g_gameState.m_homunPendingMotion, 29);
        EXPECT_TRUE(messages.empty());

        // Back to 0, so that the check after the refusal does not see the motion of the accepted
        // meal.
        g_gameState.m_homunPendingMotion = 0;
        Feed(mode, PacketBuilder(0x22F).U8(0).U32(kFood).Build());
        EXPECT_EQ(ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{{UIM_ADDCHATLINE, "100% Meal refused", kRefused, 0, ""},
                                         {UIM_ADDCHATLINE2, "100% Meal refused", kRefused, 0, ""}}));
        EXPECT_EQ(g_gameState.m_homunPendingMotion, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, AM_EMOTION);
        EXPECT_EQ(messages[0].a1, 4);
        g_gameState.ClearInventory();
    });
    ResetItemTextTables();
}


// Each kind of the pet's state notice, for the pet in view (its actor 3100010, job 1002) or
// out of view, with the own pet being that actor or another one.
TEST_F(CompanionPackets, PetStateByKind) {
    constexpr int kPet = 3100010;
    // No actor is made for this id, so a notice about it concerns a pet out of view. The actor of
    // kPet is still in the world in those cases and shows whether it was told by mistake.
    constexpr int kAway = 3100011;
    using Outcome = SPetOutcome;
    // What nothing changes: the own pet kPet, no job yet, intimacy 500, hunger 50 (60
    // before), accessory 9.
    const Outcome kept{kPet, -1, 500, 50, 60, 9, 0, 4, 0, {}, {}, 0};
    struct Case {
        const char* what;
        std::int8_t kind;
        std::int32_t id, value, ownPet;
        Outcome expected;
    };
    // Copies the unchanged outcome and applies the row's differences, so a row names just what its
    // notice changes and everything else is checked to stay.
    const auto with = [&](auto change) {
        Outcome o = kept;
        change(o);
        return o;
    };
    const Case cases[] = {
        {"new pet in view", 0, kPet, 0, 0, with([](Outcome& o) {
             // The job comes from the actor, so it becomes known only with the pet in view. The
             // actor's object type goes from the 4 of the unchanged outcome to 7.
             o.petJob = 1002;
             o.gauges = 1;
             o.objectType = 7;
         })},
        {"new pet out of view", 0, kAway, 0, 0, with([&](Outcome& o) { o.petId = kAway; })},
        {"intimacy", 1, kPet, 250, kPet, with([](Outcome& o) {
             o.intimacy = 250;
             o.petJob = 1002;
             o.petWndRedraws = 1;
         })},
        {"intimacy out of view", 1, kAway, 250, kPet, with([](Outcome& o) {
             // The value is stored although the id is neither in view nor the own pet's; just the
             // job is missing, because there is no actor to read it from.
             o.intimacy = 250;
             o.petWndRedraws = 1;
         })},
        {"hunger", 2, kPet, 20, kPet, with([](Outcome& o) {
             o.hunger = 20;
             // The old hunger moves to the previous one before the new value is stored: 50 takes
             // the place of 60, then 20 the place of 50. In the other order both would be 20.
             o.prevHunger = 50;
             o.petJob = 1002;
             o.gauges = 1;
             o.petWndRedraws = 1;
         })},
        {"accessory off", 3, kPet, 0, kPet, with([](Outcome& o) {
             o.accessory = 0;
             // Taking the accessory off resets the sprite to that of the pet's job; the next row
             // shows that putting one on does not.
             o.sprites = {1002};
             o.petWndRedraws = 1;
         })},
        {"accessory on", 3, kPet, 7, kPet, with([](Outcome& o) {
             o.accessory = 7;
             o.petWndRedraws = 1;
         })},
        {"another's pet's accessory", 3, kPet, 0, kAway, with([&](Outcome& o) {
             // For a pet that is not the own one just the sprite changes: the own accessory stays
             // 9 and the pet window is not redrawn.
             o.petId = kAway;
             o.sprites = {1002};
         })},
        {"accessory out of view", 3, kAway, 7, kAway, with([&](Outcome& o) { o.petId = kAway; })},
        {"performance", 4, kPet, 3, kPet, with([](Outcome& o) {
             // The value goes to the actor and not into the game state, so the pet window has
             // nothing to redraw.
             o.petValue = 3;
             o.states = {1}; // state 0, flag 1
         })},
        {"kind 5", 5, kPet, 3, kPet, kept},
        {"kind 7", 7, kPet, 3, kPet, kept},
        {"kind -1", -1, kPet, 3, kPet, kept},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            std::vector<ActorMsg> messages;
            CompanionActor* pet = AddCompanion(mode, kPet, 1002, &messages);
            pet->sprites.clear();
            // The reset in SetUp covers the first case alone; without this one the job or
            // accessory left by one kind would show up in the next.
            ResetCompanions();
            CGameState& s = g_gameState;
            // A 0 in the row also means kPet. The row for a new pet out of view therefore shows
            // the own id moving from kPet to kAway.
            s.m_petId = c.ownPet == 0 ? kPet : c.ownPet;
            s.m_petIntimacy = 500;
            s.m_petHunger = 50;
            s.m_petPrevHunger = 60;
            s.m_petAccessory = 9;
            g_windowMgr.MakeWindow(WID_PETINFOWND);
            // Sets the count back to 0, so that redraws from making the window are not taken for
            // the packet's.
            TakeRedraws(WID_PETINFOWND);
            Feed(mode, PetInfo(c.kind, c.id, c.value));
            // The initialisers follow the member order of SPetOutcome. TakeRedraws also clears the
            // count, so it can be read just once per case.
            const Outcome got{s.m_petId,
                              s.m_petJob,
                              s.m_petIntimacy,
                              s.m_petHunger,
                              s.m_petPrevHunger,
                              s.m_petAccessory,
                              Count(messages, AM_SHOW_HP_GAUGE),
                              pet->m_objectType,
                              pet->m_petValue,
                              pet->states,
                              pet->sprites,
                              TakeRedraws(WID_PETINFOWND)};
            EXPECT_EQ(got, c.expected) << c.what;
            EXPECT_TRUE(TakeLines().empty()) << c.what;
        });
    }
}

// The warning needs a player job from 4050 to 4052, an intimacy below 100 and a hunger below 30,
// all at once. The rows with 4049, 4053, 100 and 30 each miss one condition by a single step. A
// negative intimacy counts as low, and the pet need not be in view.
TEST_F(CompanionPackets, ShyHungryPetWarnsOnlyTheJobsThatAskForIt) {
    struct Case {
        int playerJob;
        std::int32_t intimacy, hunger;
        bool inView, warned;
    };
    const Case cases[] = {
        {4050, 99, 29, true, true},   {4052, 99, 29, true, true},    {4051, 99, 29, false, true},
        {4049, 99, 29, true, false},  {4053, 99, 29, true, false},   {4051, 100, 29, true, false},
        {4051, 99, 30, true, false},  {4051, -5, 0, true, true},
    };
    LoadMessages({{1188, "hungry and shy"}});
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            std::vector<ActorMsg> messages;
            AddCompanion(mode, 3100010, 1002, &messages);
            g_gameState.m_job = c.playerJob;
            g_gameState.m_effectState = 0;
            // The hunger has to be in the state beforehand, because the notice of kind 1 brings
            // just the intimacy.
            g_gameState.m_petHunger = c.hunger;
            Feed(mode, PetInfo(1, c.inView ? 3100010 : 3100011, c.intimacy));
            EXPECT_EQ(g_gameState.m_petIntimacy, c.intimacy);
            const std::vector<Line> expected =
                c.warned ? std::vector<Line>{{"hungry and shy", 0x003232FF, 0}} : std::vector<Line>{};
            EXPECT_EQ(TakeLines(), expected) << c.playerJob << " " << c.intimacy << " " << c.hunger;
        });
    }
}

// Kind 6: an egg hatched (value 1) from the egg chosen in the egg list, or the pet back
// into its egg (value 0).
TEST_F(CompanionPackets, PetEggHatchedAndReturned) {
    constexpr std::int32_t kEgg = 5;
    struct Case {
        const char* what;
        std::int32_t value;
        bool eggListOpen;
        std::int32_t chosen; // 0: no choice
        std::int32_t eggIndexBefore;
        std::uint8_t petOutBefore;
        // After:
        std::uint8_t petOut;
        std::int32_t eggIndex, petJob;
        int inventoryCount;
        bool eggListLeft, petWndLeft;
        int inventoryRedraws;
    };
    // Hatching needs value 1, the open egg list and a chosen entry that is still in the inventory.
    // If the egg is missing, value 1 still closes the list but marks nothing. Value 0 forgets the
    // pet, closes its window and redraws the inventory even when no egg was marked. Value 2
    // changes nothing, not even the list.
    const Case cases[] = {
        {"hatched", 1, true, kEgg, -1, 0, 1, kEgg, 1002, 1, false, true, 1},
        {"no egg chosen", 1, true, 0, -1, 0, 0, -1, 1002, 1, false, true, 0},
        {"chosen egg gone", 1, true, 9, -1, 0, 0, -1, 1002, 1, false, true, 0},
        {"without the egg list", 1, false, kEgg, -1, 0, 0, -1, 1002, 1, false, true, 0},
        {"returned", 0, false, 0, kEgg, 1, 0, -1, -1, 1, false, false, 1},
        {"returned without a hatched egg", 0, false, 0, -1, 0, 0, -1, -1, 1, false, false, 1},
        {"value 2", 2, true, kEgg, -1, 0, 0, -1, 1002, 1, true, true, 0},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            CGameState& s = g_gameState;
            s.ClearInventory();
            // The real egg list, with the chosen entry taken from the inventory of that moment.
            if (c.eggListOpen) {
                auto* list = dynamic_cast<UIPetEggListWnd*>(g_windowMgr.MakeWindow(WID_PETEGGLISTWND));
                ASSERT_NE(list, nullptr);
                if (c.chosen != 0) {
                    // The list takes its row from the inventory, so the entry has to be there
                    // while it is added and clicked. It is removed afterwards, and just the egg at
                    // index 5 is put back: a choice of 5 is found again, a choice of 9 is the
                    // "chosen egg gone" case.
                    s.UpdateInventoryItem(Item(9001, c.chosen, 1), 0);
                    list->SendMsg(nullptr, UIItemIdentifyWnd::kMsgAddListItem, 0, c.chosen, 0, 0);
                    list->OnLBtnDown(50, 34 + 2); // the player clicks the first row
                    // If the click missed the row, the case would silently turn into "no egg
                    // chosen".
                    ASSERT_EQ(list->GetSelection(), 0);
                    s.ClearInventory();
                }
            }
            SItemRecord egg = Item(9001, kEgg, 1);
            // The egg's damaged field tells whether its pet is out: hatching sets it to 1, the
            // return sets it to 0.
            egg.damaged = c.petOutBefore;
            s.UpdateInventoryItem(egg, 0);
            s.m_petId = 3100010;
            s.m_petJob = 1002;
            s.m_petEggIndex = c.eggIndexBefore;
            g_windowMgr.MakeWindow(WID_PETINFOWND);
            g_windowMgr.MakeWindow(WID_ITEMWND);
            TakeRedraws(WID_ITEMWND);
            Feed(mode, PetInfo(6, 3100010, c.value));
            // The hatched egg's record is changed in place, so the count stays at 1.
            EXPECT_EQ(s.GetInventoryCount(), c.inventoryCount) << c.what << ": nothing is appended";
            EXPECT_EQ(s.GetInventoryItem(kEgg).damaged, c.petOut) << c.what;
            EXPECT_EQ(s.m_petEggIndex, c.eggIndex) << c.what;
            EXPECT_EQ(s.m_petJob, c.petJob) << c.what;
            EXPECT_EQ(g_windowMgr.GetWindow(WID_PETEGGLISTWND) != nullptr, c.eggListLeft) << c.what;
            EXPECT_EQ(g_windowMgr.GetWindow(WID_PETINFOWND) != nullptr, c.petWndLeft) << c.what;
            EXPECT_EQ(TakeRedraws(WID_ITEMWND), c.inventoryRedraws) << c.what;
            // The row with value 2 leaves the list open, and the next case must not find it.
            g_windowMgr.DeleteWindow(WID_PETEGGLISTWND);
        });
    }
}

TEST_F(CompanionPackets, PetFoodResults) {
    constexpr std::uint32_t kFood = 537;
    LoadMessages({{591, "%s refused"}, {2578, "%s eaten, %d left"}});
    ResetItemTextTables();
    g_itemDescTable[kFood].identifiedDisplayName = "100% Treat";
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CGameState& s = g_gameState;
        s.UpdateInventoryItem(Item(static_cast<std::int32_t>(kFood), 3, 7), 0);
        s.SetSex(1);
        s.m_petJob = 1002;
        s.m_petHunger = 95;     // level 4
        s.m_petPrevHunger = 80; // level 3: the talk follows the hunger before the meal
        s.m_petIntimacy = 500;  // level 2
        gamemodetest::ModeMessages().clear();

        Feed(mode, PacketBuilder(0x1A3).U8(1).U32(kFood).Build());
        // Keeps the sending order: the talk first, then the emotion. The talk number joins job,
        // act, hunger level and sex as decimal digits, so 1002, 0, 3 and 1 give 1002031. Going by
        // the present hunger of 95, which is level 4, would give 1002041.
        std::vector<std::intptr_t> talk;
        for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
            if (msg.message == MM_PET_ACT) {
                talk.push_back(msg.a);
            }
        }
        // Pet job 1002, feeding, hunger level 3, sex 1; then emotion 20 of the feeding
        // cell of hunger level 3 and intimacy level 2.
        EXPECT_EQ(talk, (std::vector<std::intptr_t>{1002031, 202}));
        EXPECT_EQ(ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{{UIM_ADDCHATLINE, "100% Treat eaten, 7 left", 0x00FFFF64, 0, ""}}))
            << "the food's name is an argument, never a format";

        // The messages of the accepted meal are still in the log and would fail the loop below.
        gamemodetest::ModeMessages().clear();
        Feed(mode, PacketBuilder(0x1A3).U8(0).U32(kFood).Build());
        // A refusal is written to both chat lists, while the accepted meal goes to the first one
        // alone.
        EXPECT_EQ(ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{{UIM_ADDCHATLINE, "100% Treat refused", 0x001E1EF5, 0, ""},
                                         {UIM_ADDCHATLINE2, "100% Treat refused", 0x001E1EF5, 0, ""}}));
        for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
            EXPECT_NE(msg.message, MM_PET_ACT) << "a refused meal says nothing";
        }
    });
    ResetItemTextTables();
}

// Each kind of the homunculus's state notice, for its actor (3100020, job 6001) in view or
// not, being the own homunculus or another's.
TEST_F(CompanionPackets, HomunculusStateByKind) {
    constexpr int kHomun = 3100020;
    // There is no actor with this id, so it serves as the homunculus out of view.
    constexpr int kAway = 3100021;
    using Outcome = SHomunOutcome;
    // In member order: the own id, not present, job unknown, both values 0, accessory 9, no sprite
    // reset and no redraw.
    const Outcome kept{kHomun, 0, -1, 0, 0, 9, {}, 0};
    const auto with = [&](auto change) {
        Outcome o = kept;
        change(o);
        return o;
    };
    struct Case {
        const char* what;
        std::int8_t kind;
        std::int32_t id, value, ownHomun;
        Outcome expected;
    };
    const Case cases[] = {
        {"new homunculus", 0, kHomun, 0, -1, with([](Outcome& o) {
             // The homunculus counts as present only when its actor is in view; the next row takes
             // over the id and leaves both the presence and the job alone.
             o.present = 1;
             o.job = 6001;
         })},
        {"new homunculus out of view", 0, kAway, 0, -1, with([&](Outcome& o) { o.homunId = kAway; })},
        {"first value", 1, kHomun, 44, kHomun, with([](Outcome& o) {
             o.value1 = 44;
             o.job = 6001;
             o.windowRedraws = 1;
         })},
        {"first value out of view", 1, kAway, 44, kHomun, with([](Outcome& o) {
             // As with the pet's intimacy, the value is stored without regard to the id; only the
             // job needs the actor.
             o.value1 = 44;
             o.windowRedraws = 1;
         })},
        {"second value", 2, kHomun, 55, kHomun, with([](Outcome& o) {
             o.value2 = 55;
             o.job = 6001;
             o.windowRedraws = 2; // the refresh, then the redraw
         })},
        {"accessory off", 3, kHomun, 0, kHomun, with([](Outcome& o) {
             o.accessory = 0;
             o.sprites = {6001};
             o.windowRedraws = 1;
         })},
        {"accessory on", 3, kHomun, 12, kHomun, with([](Outcome& o) {
             o.accessory = 12;
             o.windowRedraws = 1;
         })},
        {"another's accessory", 3, kHomun, 0, kAway, with([&](Outcome& o) {
             // Another's homunculus gets its sprite reset, while the own accessory stays 9 and the
             // window is not redrawn.
             o.homunId = kAway;
             o.sprites = {6001};
         })},
        {"accessory out of view", 3, kAway, 12, kAway, with([&](Outcome& o) { o.homunId = kAway; })},
        {"kind 4", 4, kHomun, 12, kHomun, kept},
        {"kind -1", -1, kHomun, 12, kHomun, kept},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            std::vector<ActorMsg> messages;
            CompanionActor* homun = AddCompanion(mode, kHomun, 6001, &messages);
            homun->sprites.clear();
            ResetCompanions();
            CGameState& s = g_gameState;
            // A -1 in the row is replaced by kHomun, because the window opened below is not made
            // without a homunculus.
            s.m_homunId = c.ownHomun == -1 ? kHomun : c.ownHomun;
            s.m_homunAccessory = 9;
            g_windowMgr.MakeWindow(WID_HOMUNINFOWND);
            TakeRedraws(WID_HOMUNINFOWND);
            Feed(mode, HomunInfo(c.kind, c.id, c.value));
            const Outcome got{s.m_homunId,     s.m_homunPresent,   s.m_homunJob,
                              s.m_homunValue1, s.m_homunValue2,    s.m_homunAccessory,
                              homun->sprites,  TakeRedraws(WID_HOMUNINFOWND)};
            EXPECT_EQ(got, c.expected) << c.what;
        });
    }
}

// Numbers 1, 5 and 7 store the experience, the HP and the SP and redraw the window twice. Other
// numbers store nothing and still redraw it once. Number 6 sets the maximum HP of a mercenary but
// not of a homunculus, so m_homunMaxHp has to keep its 500.
TEST_F(CompanionPackets, HomunculusParametersByNumber) {
    struct Case {
        std::uint16_t number;
        std::int32_t exp, hp, sp;
        int redraws;
    };
    const Case cases[] = {
        {1, 77, 0, 0, 2}, {5, 0, 77, 0, 2}, {7, 0, 0, 77, 2}, {6, 0, 0, 0, 1}, {2, 0, 0, 0, 1}, {999, 0, 0, 0, 1},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.m_homunId = 3100020; // the window is made only for a homunculus
        g_windowMgr.MakeWindow(WID_HOMUNINFOWND);
        for (const Case& c : cases) {
            CGameState& s = g_gameState;
            // All cases run in one game mode, so the 77 of one case has to be cleared before the
            // next.
            s.m_homunExp = s.m_homunHp = s.m_homunSp = 0;
            s.m_homunMaxHp = 500;
            TakeRedraws(WID_HOMUNINFOWND);
            Feed(mode, Param(0x7DB, c.number, 77));
            EXPECT_EQ((std::vector<std::int32_t>{s.m_homunExp, s.m_homunHp, s.m_homunSp, s.m_homunMaxHp}),
                      (std::vector<std::int32_t>{c.exp, c.hp, c.sp, 500}))
                << c.number;
            EXPECT_EQ(TakeRedraws(WID_HOMUNINFOWND), c.redraws) << c.number;
        }
    });
}

} // namespace
