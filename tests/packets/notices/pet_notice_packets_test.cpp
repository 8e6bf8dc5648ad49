// The pet's full state and an inspected egg's pet, the egg list, the pet's talk and the
// homunculus's full record with its hunger warning, fed through the game mode's dispatch.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../world/entry_test_actor.h"
#include "chat_line_records.h"
#include "locale/client_info.h"
#include "notice_fixture.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/ui_item_collection_wnd.h"
#include "ui/windows/general/ui_pet_info_wnd.h"

namespace {

using namespace noticetest;
using entrytest::AddKeepingActor;
using entrytest::SentMsg;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;

// Each test builds a packet by hand, feeds it to a live game mode and checks what the handler left
// behind. Results are read from the global g_gameState, from real or recording windows, from
// messages kept by actors and from the captured chat lines. Because that state is global and
// outlives a test, the fixture resets it before and after each one. Tests that loop over cases
// also clear their own windows, so one case cannot satisfy the checks of the next.
constexpr int kPet = 3200001;

// The members stand in packet order and the tests fill them by position. Four of them are plain
// 16-bit signed numbers, so reordering them would still compile and silently send the wrong
// values.
struct SPetFields {
    std::string name;
    std::uint8_t nameChanged;
    std::int16_t level, hunger, intimacy;
    std::uint16_t accessory;
    std::int16_t petClass;
};

// Lays the fields out unpadded after the two-byte id: 24 for the name, 1 for the flag and five
// 16-bit values, 37 bytes in all. The name always takes its full 24 bytes, so a name of exactly
// that length has no terminator.
std::vector<BYTE> PetDetails(const SPetFields& f) {
    return PacketBuilder(0x1A2)
        .Fixed(f.name, 24)
        .U8(f.nameChanged)
        .I16(f.level)
        .I16(f.hunger)
        .I16(f.intimacy)
        .U16(f.accessory)
        .I16(f.petClass)
        .Build();
}

// Stands in for the game state's window hooks and only counts the refreshes, so a test can tell
// that a packet asked for exactly one.
class RecordingWindows : public CGameStateWindows {
public:
    void RefreshDynamicWindows() override { ++refreshes; }
    int refreshes = 0;
};

class PetNoticePackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        SetGameStateWindows(&m_windows);
        // The service type is a process-wide setting, so the old value is kept here and put back
        // in TearDown for whatever test runs next.
        m_serviceType = g_clientInfo.ServiceType;
        g_clientInfo.ServiceType = 1;
        Reset();
    }
    void TearDown() override {
        Reset();
        g_clientInfo.ServiceType = m_serviceType;
        // m_windows is a member of the fixture, so the global pointer has to be cleared before the
        // fixture is destroyed or it would dangle.
        SetGameStateWindows(nullptr);
        NoticeTest::TearDown();
    }
    // Puts the pet, homunculus, inventory and chat-option state at known values. Some tests depend
    // on these very numbers: the egg test expects the previous hunger of 100 to survive, and the
    // hunger test needs no warned value to be remembered at its start.
    static void Reset() {
        CGameState& s = g_gameState;
        s.SetPetName("", 0);
        s.m_petId = -1;
        s.m_petJob = -1;
        s.m_petLevel = 1;
        s.m_petHunger = s.m_petPrevHunger = 100;
        s.m_petIntimacy = 0;
        s.m_petAccessory = 0;
        s.m_petNameChanged = 0;
        s.m_homunWarnedHunger = 0;
        s.ClearInventory();
        s.m_xmlPetTalk.Release();
        g_gameState.m_optNoTalkMsg = 0;
        g_gameState.m_optNoTalkMsg2 = 0;
    }

    RecordingWindows m_windows;
    int m_serviceType = 0;
};

TEST_F(PetNoticePackets, ThePetsStateIsStoredAndItsNameShownAsText) {
    // MakeWindow creates windows by class name, so the real pet window must be registered before
    // it is asked for.
    RegisterWindowClass("UIPetInfoWnd", [](int) -> UIWindow* { return new UIPetInfoWnd(); });
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CGameState& s = g_gameState;
        // This becomes the previous hunger once the packet brings 45, which proves that the old
        // value is saved before the new one overwrites it.
        s.m_petHunger = 64;
        s.m_petId = kPet; // the window is made only for a pet
        auto* window = dynamic_cast<UIPetInfoWnd*>(g_windowMgr.MakeWindow(WID_PETINFOWND));
        ASSERT_NE(window, nullptr);
        // A new window may already be waiting for a redraw. Clearing the mark first means the
        // check further down can only pass because of the packet.
        window->ClearInvalidated();
        Feed(mode, PetDetails({"Po%s%n", 1, 37, 45, 820, 10013, 1031}));
        EXPECT_STREQ(s.m_petName, "Po%s%n") << "a name is text, never a format";
        EXPECT_EQ(s.m_petNameChanged, 1);
        EXPECT_EQ(s.m_petLevel, 37);
        EXPECT_EQ(s.m_petHunger, 45);
        EXPECT_EQ(s.m_petPrevHunger, 64);
        EXPECT_EQ(s.m_petIntimacy, 820);
        EXPECT_EQ(s.m_petAccessory, 10013);
        EXPECT_EQ(s.m_petJob, 1031);
        ASSERT_NE(window->GetNameInput(), nullptr);
        EXPECT_EQ(window->GetNameInput()->GetText(), "Po%s%n");
        EXPECT_TRUE(window->IsInvalidated());

        // 24 letters fill the name field with no terminator, so a reader that looked for one would
        // run on into the flag and level bytes. The previous hunger moves on as well, from 64 to
        // the 45 of the first packet.
        Feed(mode, PetDetails({std::string(24, 'N'), 0, 38, 40, 830, 0, 1031}));
        EXPECT_EQ(std::string(s.m_petName), std::string(24, 'N')) << "the field's end stops the name";
        EXPECT_EQ(s.m_petPrevHunger, 45);
    });
}

// Levels from 10000 on are an egg the player inspects: its pet goes to the item card
// and only the pet class is stored.
TEST_F(PetNoticePackets, AnInspectedEggsPetGoesToTheItemCard) {
    // shownLevel is the level the card should print, which is the sent level less 10000. It is not
    // looked at when inspected is false.
    struct Case {
        std::int16_t level;
        bool inspected;
        int shownLevel;
    };
    // 10003 gives level 3, and 10000 is the lowest egg and gives level 0. 9999 is the highest
    // ordinary level, so it is stored as the player's own pet and no card appears.
    const Case cases[] = {{10003, true, 3}, {10000, true, 0}, {9999, false, 0}};
    RegisterWindowClass("UIItemCollectionWnd", [](int) -> UIWindow* { return new UIItemCollectionWnd(); });
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Without this the class 1049 stored by the case before would still be there, and the
            // class check would pass even if the packet did nothing.
            Reset();
            CGameState& s = g_gameState;
            s.SetPetName("Own", 3);
            s.m_petLevel = 12;
            s.m_petHunger = 70;
            Feed(mode, PetDetails({"Egg%d", 1, c.level, 33, 444, 10020, 1049}));
            EXPECT_EQ(s.m_petJob, 1049) << c.level;
            auto* card = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
            if (!c.inspected) {
                EXPECT_EQ(card, nullptr) << c.level;
                EXPECT_EQ(s.m_petLevel, 9999);
                // This leaves the lambda for this case only; the loop around it goes on. The card
                // checks below would fail for an ordinary pet.
                return;
            }
            ASSERT_NE(card, nullptr) << c.level;
            const std::vector<std::string> lines = card->GetViewer()->GetRows();
            // Must be an assertion that stops the case, since the rows are indexed directly below.
            ASSERT_GE(lines.size(), 6u) << c.level;
            EXPECT_EQ(lines[0], "Egg%d") << "the name is text, never a format";
            // "이름 변경됨" (renamed), "레벨 : " (level).
            EXPECT_EQ(lines[1], "\xC0\xCC\xB8\xA7 \xBA\xAF\xB0\xE6\xB5\xCA");
            EXPECT_EQ(lines[2], "\xB7\xB9\xBA\xA7 : " + std::to_string(c.shownLevel));
            // Only containment is checked for hunger and intimacy, so the row may carry a label
            // around the value's text.
            EXPECT_NE(lines[3].find(CGameState::GetPetHungerText(33)), std::string::npos);
            EXPECT_NE(lines[4].find(CGameState::GetPetIntimacyText(444)), std::string::npos);
            EXPECT_STREQ(s.m_petName, "Own") << "the own pet's values stay";
            EXPECT_EQ(s.m_petLevel, 12);
            EXPECT_EQ(s.m_petHunger, 70);
            // Still the value from Reset. Had the egg's hunger of 33 been taken as the pet's own,
            // the 70 set above would have moved here.
            EXPECT_EQ(s.m_petPrevHunger, 100);
            EXPECT_EQ(s.m_petIntimacy, 0);
            // A card left open would be found by the next case, and the ordinary level would then
            // seem to have opened one.
            g_windowMgr.DeleteWindow(WID_ITEMCOLLECTIONWND);
        });
    }
}

TEST_F(PetNoticePackets, TheEggListShowsTheEggsTheInventoryHolds) {
    // indexes are the inventory positions sent, extraBytes a tail too short to be an index, texts
    // the item names expected in the list and listed the positions passed along with them.
    struct Case {
        const char* what;
        std::vector<std::uint16_t> indexes;
        std::size_t extraBytes;
        std::vector<std::string> texts;
        std::vector<std::intptr_t> listed;
    };
    // Position 7 holds nothing, so it is skipped, and the rest keep the packet's order 5, 2
    // instead of the inventory's. A single spare byte is half an index and adds no row. An empty
    // packet still opens the window and leaves it cleared.
    const Case cases[] = {
        {"held and missing", {5, 7, 2}, 0, {"9002", "9001"}, {5, 2}},
        {"a remainder byte", {2}, 1, {"9001"}, {2}},
        {"none", {}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Item 9001 sits at position 2 and item 9002 at position 5. The numbers differ so that
            // mixing up the item id and the position would show.
            for (const auto& [itemId, index] : {std::pair{9001, 2}, std::pair{9002, 5}}) {
                SItemRecord egg;
                egg.Clear();
                egg.SetItemId(itemId);
                egg.index = index;
                egg.count = 1;
                g_gameState.UpdateInventoryItem(egg, 0);
            }
            PacketBuilder packet(0x1A6, true);
            for (std::uint16_t index : c.indexes) {
                packet.U16(index);
            }
            packet.Zeros(c.extraBytes);
            Feed(mode, packet.Build());
            auto* list = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_PETEGGLISTWND));
            ASSERT_NE(list, nullptr) << c.what;
            std::vector<int> order;
            std::vector<std::intptr_t> listed;
            for (const UIRecordingPlaceholderWnd::Message& m : list->Messages()) {
                order.push_back(m.message);
                if (m.message == UIM_ADDITEM) {
                    // The second argument of the add message carries the inventory position, while
                    // the text carries the item.
                    listed.push_back(m.b);
                }
            }
            // The list is cleared first, filled next and updated once at the end. For two eggs
            // that is clear, add, add, update; for none it is clear, update.
            std::vector<int> expectedOrder{UIM_CLEARLIST};
            expectedOrder.insert(expectedOrder.end(), c.listed.size(), UIM_ADDITEM);
            expectedOrder.push_back(UIM_UPDATE);
            EXPECT_EQ(order, expectedOrder) << c.what;
            EXPECT_EQ(list->TextsOf(UIM_ADDITEM), c.texts) << c.what;
            EXPECT_EQ(listed, c.listed) << c.what;
            // The window keeps its recorded messages, so it must go before the next case or the
            // old ones would be counted again.
            g_windowMgr.DeleteWindow(WID_PETEGGLISTWND);
            g_gameState.ClearInventory();
        });
    }
}

// Talk codes: job x 1000 + situation x 100 + hunger level x 10 + the owner's sex; a last
// digit of 2 is an emotion.
TEST_F(PetNoticePackets, ThePetTalksOrShowsAnEmotion) {
    const std::string dad = "\xBE\xC6\xBA\xFC"; // 아빠
    const std::string mum = "\xBE\xF6\xB8\xB6"; // 엄마
    // hideSwitch picks which of the two chat options is on, with 0 for neither. said is what the
    // pet's actor is told to say, and chatLine tells whether the same text also reaches the chat;
    // hiding affects only the chat.
    struct Case {
        const char* what;
        bool inView;
        std::uint32_t code;
        int hideSwitch;
        std::vector<std::int64_t> emotions;
        std::string said;
        bool chatLine;
    };
    // 52 ends in 2, so the emotion is 52 / 10 = 5. 1031431 splits into job 1031, situation 4,
    // hunger level 3 and sex 1, which finds the document's one line; 1031430 finds it too but for
    // sex 0. 1031031 has situation 0, for which the document has no text, so the pet stays silent.
    const Case cases[] = {
        {"emotion", true, 52, 0, {5}, "", false},
        {"emotion of a large code", true, 1234562, 0, {123456}, "", false},
        {"standing, full, owner of sex 1", true, 1031431, 0, {}, "P%s%d : Hi " + dad, true},
        {"owner of sex 0 swaps the words", true, 1031430, 0, {}, "P%s%d : Hi " + mum, true},
        {"chat hidden", true, 1031431, 1, {}, "P%s%d : Hi " + dad, false},
        {"chat hidden by the second switch", true, 1031431, 2, {}, "P%s%d : Hi " + dad, false},
        {"no line for feeding", true, 1031031, 0, {}, "", false},
        {"out of view", false, 1031431, 0, {}, "", false},
        {"emotion out of view", false, 52, 0, {}, "", false},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // The document holds a single line, written with the word for dad. The case for sex 0
            // therefore shows that the word is exchanged for mum when the line is spoken.
            const std::string document = "<monster_talk_table><pozuruvi><full><stand>Hi " + dad +
                                         "</stand></full></pozuruvi></monster_talk_table>";
            g_gameState.m_xmlPetTalk.SetRawText(document.data(), document.data() + document.size());
            g_gameState.m_petId = kPet;
            g_gameState.SetPetName("P%s%d", 5);
            g_gameState.m_optNoTalkMsg = c.hideSwitch == 1 ? 1 : 0;
            g_gameState.m_optNoTalkMsg2 = c.hideSwitch == 2 ? 1 : 0;
            std::vector<SentMsg> sent;
            // Out of view still puts an actor in the world, but under the next id. A handler that
            // picked the wrong actor would be caught by its kept messages.
            AddKeepingActor(mode, c.inView ? kPet : kPet + 1, 1031, &sent);
            Feed(mode, PacketBuilder(0x1AA).U32(kPet).U32(c.code).Build());
            std::vector<std::int64_t> emotions;
            std::vector<std::string> said;
            for (const SentMsg& msg : sent) {
                if (msg.message == AM_EMOTION) {
                    emotions.push_back(msg.a1);
                } else if (msg.message == AM_SAY) {
                    said.push_back(msg.text);
                }
            }
            EXPECT_EQ(emotions, c.emotions) << c.what;
            // An empty said means no speech message at all, which is stricter than a message with
            // empty text.
            EXPECT_EQ(said, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said}) << c.what;
            const std::vector<Line> lines =
                c.chatLine ? std::vector<Line>{{c.said, 0x00FAFAFA, 0}} : std::vector<Line>{};
            EXPECT_EQ(TakeLines(), lines) << c.what;
        });
    }
}

// Nearly all defaults differ, so two fields read in the wrong order show up. The accessory has its
// top bit set to prove it is kept as a full unsigned 32-bit value, and the hit points stay under
// 32767 so that one record suits both layouts.
struct SHomunRecord {
    std::string name = "Vani%s%n";
    std::uint8_t nameFlags = 1;
    std::int16_t level = 42, hunger = 57, intimacy = 910;
    std::uint32_t accessory = 0x80000001u;
    std::int16_t values[8] = {11, 12, 13, 14, 15, 16, 17, 18};
    std::int32_t hp = 30000, maxHp = 32000;
    std::int16_t sp = 200, maxSp = 250;
    std::int32_t exp = 123456, nextExp = 234567;
    std::int16_t playerParam = 3, skillValue = 9;
};

// The two ids differ only in the width of the hit points: 16 bits each for 0x22E and 32 bits each
// otherwise. That makes the packets 73 and 77 bytes long, and everything after the hit points
// shifts by four bytes.
std::vector<BYTE> HomunRecord(WORD id, const SHomunRecord& r) {
    PacketBuilder packet(id);
    packet.Fixed(r.name, 24).U8(r.nameFlags).I16(r.level).I16(r.hunger).I16(r.intimacy).U32(r.accessory);
    for (std::int16_t value : r.values) {
        packet.I16(value);
    }
    if (id == 0x22E) {
        // The casts drop the high bits of anything above 32767, so larger hit points have to be
        // sent in the long layout.
        packet.I16(static_cast<std::int16_t>(r.hp)).I16(static_cast<std::int16_t>(r.maxHp));
    } else {
        packet.I32(r.hp).I32(r.maxHp);
    }
    packet.I16(r.sp).I16(r.maxSp).I32(r.exp).I32(r.nextExp).I16(r.playerParam).I16(r.skillValue);
    return packet.Build();
}

TEST_F(PetNoticePackets, TheHomunculusRecordInBothLayouts) {
    for (const WORD id : {WORD{0x22E}, WORD{0x9F7}}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            const SHomunRecord r;
            const std::vector<BYTE> bytes = HomunRecord(id, r);
            ASSERT_EQ(bytes.size(), id == 0x22E ? 73u : 77u);
            // The skill window has to exist before the packet comes, since the test checks that an
            // open one is told to refresh its items.
            g_windowMgr.MakeWindow(WID_SKILLLISTWND);
            // Preparing the player or making the window may already have caused refreshes, so the
            // count starts again just before the packet.
            m_windows.refreshes = 0;
            Feed(mode, bytes);
            const CGameState& s = g_gameState;
            EXPECT_STREQ(s.m_homunName, "Vani%s%n") << "a name is text, never a format";
            EXPECT_EQ(s.m_homunNameFlags, 1);
            EXPECT_EQ(s.m_homunLevel, 42);
            // The names do not follow the packet's order: hunger, sent first, lands in
            // m_homunValue2 and intimacy in m_homunValue1.
            EXPECT_EQ(s.m_homunValue2, 57);
            EXPECT_EQ(s.m_homunValue1, 910);
            EXPECT_EQ(s.m_homunAccessory, 0x80000001u);
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(s.m_homunValues[i], 11 + i) << i;
            }
            EXPECT_EQ(s.m_homunHp, 30000) << std::hex << id;
            EXPECT_EQ(s.m_homunMaxHp, 32000) << std::hex << id;
            EXPECT_EQ(s.m_homunSp, 200);
            EXPECT_EQ(s.m_homunMaxSp, 250);
            EXPECT_EQ(s.m_homunExp, 123456);
            EXPECT_EQ(s.m_homunMaxExp, 234567);
            EXPECT_EQ(s.m_homunPlayerParam, 3);
            EXPECT_EQ(m_windows.refreshes, 1);
            EXPECT_EQ(s.m_homunSkillWndValue, 9);
            auto* skills = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_SKILLLISTWND));
            ASSERT_NE(skills, nullptr);
            EXPECT_EQ(skills->CountMessages(UIM_REFRESHITEMS), 1);
            g_windowMgr.DeleteWindow(WID_SKILLLISTWND);
        });
    }
}

TEST_F(PetNoticePackets, TheLongLayoutsHitPointsAreWide) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SHomunRecord r;
        // Both values need more than 16 bits. Cut to 16 they would read 4464 and 24464, so a
        // narrow read cannot pass.
        r.hp = 70000;
        r.maxHp = 90000;
        Feed(mode, HomunRecord(0x9F7, r));
        EXPECT_EQ(g_gameState.m_homunHp, 70000);
        EXPECT_EQ(g_gameState.m_homunMaxHp, 90000);
    });
}

// The last hunger warned about is remembered, and a warning comes only when a noted value differs
// from it. The second 5 is silent, but 5 warns again once 10 has come between. After 1 has warned,
// 0 gives no warning and does not clear the memory, so the final 1 is silent too.
TEST_F(PetNoticePackets, EachHungerOfNoteIsWarnedAboutOnce) {
    struct Step {
        std::int16_t hunger;
        bool warned;
    };
    const Step steps[] = {{5, true}, {5, false}, {10, true}, {7, false}, {5, true}, {1, true}, {0, false}, {1, false}};
    LoadMessages({{1018, "hungry homunculus"}});
    // All steps share one game mode and the state is not reset between them, because the
    // remembered hunger is what is being tested.
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Step& step : steps) {
            SHomunRecord r;
            r.hunger = step.hunger;
            Feed(mode, HomunRecord(0x22E, r));
            const std::vector<Line> lines =
                step.warned ? std::vector<Line>{{"hungry homunculus", 0x000000FF, 0}} : std::vector<Line>{};
            // Taking the lines also empties the record, so each step sees only what its own packet
            // wrote.
            EXPECT_EQ(TakeLines(), lines) << step.hunger;
        }
    });
}

} // namespace
