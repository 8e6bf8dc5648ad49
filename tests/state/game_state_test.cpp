/*
 * Checks the life cycle of the client's game state: what it holds when built, what the value
 * resets put back, how text from packets enters its fixed fields, and how the managers are made
 * and released. Start-up runs as CreateManagers, then Init, then Release, with data files written
 * into a test environment and error boxes read back from it. Managers, text tables, the word
 * filter and the font host are reached through process-wide lookups, so a test that leaves one
 * behind changes what the next one sees. Release must therefore stay correct when nothing was
 * made, when it is called twice, and when somebody else made the manager.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/embed_font.h"
#include "foundation/lua_host.h"
#include "gamedata/achievement_mgr.h"
#include "gamedata/check_attendance_mgr.h"
#include "gamedata/forbidden_word_filter.h"
#include "gamedata/item_info_mgr.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/pet_evolution_mgr.h"
#include "locale/msg_str.h"
#include "state/recording_links.h"
#include "support/client_env.h"
#include "support/lua_answer_script.h"

namespace {

using statetest::GameStateTest;

// Uses its own object instead of the shared state, so no fixture has reset it and the values are
// the constructor's own. An id of -1 means no companion is present, while the vitals read 0 even
// before anything was stored in them.
TEST(GameStateObject, ConstructionMakesNoManagerAndReadsNothing) {
    auto state = std::make_unique<CGameState>();
    EXPECT_EQ(GetItemInfoMgr(), nullptr);
    EXPECT_EQ(CPetEvolutionMgr::GetInstance(), nullptr);
    EXPECT_EQ(state->m_petId, -1);
    EXPECT_EQ(state->m_homunId, -1);
    EXPECT_EQ(state->m_mercId, -1);
    EXPECT_EQ(state->m_elementalId, -1);
    EXPECT_EQ(state->m_externalSettings.allowFelid, 1);
    EXPECT_EQ(state->GetHp(), 0);
    EXPECT_EQ(state->GetMaxSp(), 0);
    EXPECT_EQ(state->m_luaState, nullptr);
    state->Release(); // nothing was made: nothing is released
}

TEST_F(GameStateTest, TheStartPositionIsTheNextMapsStartCellUntilReset) {
    CGameState& s = State();
    // The arguments are the cell's x, its y and the direction, in that order.
    s.SetTriple(45, 38, 3);
    EXPECT_EQ((std::vector<int>{s.m_startCellX, s.m_startCellY, s.m_startDir}), (std::vector<int>{45, 38, 3}));
    s.Reset();
    EXPECT_EQ((std::vector<int>{s.m_startCellX, s.m_startCellY, s.m_startDir}), (std::vector<int>{0, 0, 0}));
}

TEST_F(GameStateTest, TheValueResetGivesTheStartValues) {
    CGameState& s = State();
    // Each field set in this block gets a value other than its start value, so a reset that skips
    // one of them fails below. A field added to ResetValues needs the same treatment here, or its
    // check would pass without the reset doing anything.
    s.m_petId = s.m_homunId = s.m_mercId = s.m_elementalId = 9;
    s.m_accountId = 1234;
    s.m_homunHp = 50;
    s.m_petLevel = 7;
    s.m_petPrevHunger = 20;
    s.m_homunCommand.moveFlag = 1;
    s.m_mercCommand.moveFlag = 1;
    s.SetMercName("Rex", 3);
    s.m_bShowSkillDescript = 0;
    s.m_muteItemSellSound = 0;
    s.m_pendingItemSlots[2].count = 5;
    s.m_cashShopTabLists[8].push_back(SItemRecord());
    s.SetBodyOverride(4047, 0);
    s.SetBodyOverride(4048, 2);
    // The host lives on the stack, so ResetValues may only drop the pointer. Deleting it there
    // would be undefined behaviour; it is Release that closes and deletes a host.
    CLuaHost host;
    s.m_luaState = &host;

    s.ResetValues();
    EXPECT_EQ(s.GetBodyOverride(), -1) << "every body-sprite layer of the player is forgotten";
    EXPECT_EQ((std::vector<int>{s.m_petId, s.m_homunId, s.m_mercId, s.m_elementalId}),
              (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(s.m_accountId, 0);
    EXPECT_EQ(s.m_luaState, nullptr) << "no script host exists at start-up";
    // The start values are not all zero: the level goes from 7 back to 1 and the previous hunger
    // from 20 back to 100, equal to the current hunger.
    EXPECT_EQ((std::vector<int>{s.m_petJob, s.m_petLevel, s.m_petHunger, s.m_petPrevHunger, s.m_petEggIndex}),
              (std::vector<int>{-1, 1, 100, 100, -1}));
    EXPECT_STREQ(s.m_petName, "");
    EXPECT_STREQ(s.m_homunName, "");
    EXPECT_EQ(s.m_homunJob, -1);
    EXPECT_EQ(s.m_homunHp, 0);
    // The maxima start at 999999 while the current HP is 0, so the current value lies below its
    // maximum right after a reset.
    EXPECT_EQ((std::vector<int>{s.m_homunMaxHp, s.m_homunMaxSp, s.m_homunMaxExp}),
              (std::vector<int>{999999, 999999, 999999}));
    EXPECT_EQ(s.m_homunCommand.moveFlag, 0);
    // Unlike the pet and the homunculus, whose names become empty, the mercenary gets a default
    // name. It is written as double-byte code page bytes, so the encoding of the source does not
    // alter it.
    EXPECT_STREQ(s.m_mercName, "\xBF\xEB\xBA\xB4"); // "용병" (mercenary)
    EXPECT_EQ((std::vector<int>{s.m_mercHp, s.m_mercMaxHp, s.m_mercSp, s.m_mercMaxSp}),
              (std::vector<int>{0, 999999, 0, 999999}));
    EXPECT_EQ(s.m_mercCommand.moveFlag, 0);
    EXPECT_EQ(s.m_bShowSkillDescript, 1);
    EXPECT_EQ(s.m_isEffectOn, 1);
    EXPECT_EQ(s.m_muteItemSellSound, 1);
    EXPECT_EQ(s.m_skipPriceCheckWarning, 1);
    EXPECT_EQ(s.m_isShowMonsterHp, 1);
    EXPECT_EQ(s.m_bShowMenuIcon, 1);
    EXPECT_EQ(s.m_pendingItemSlots[2].count, 0);
    EXPECT_TRUE(s.m_cashShopTabLists[8].empty());
}

// The value group the hot keys, the windows and the skill packets clear is the pending
// command; the companions' points stay.
TEST_F(GameStateTest, ClearingACompanionsValueGroupClearsItsPendingCommandOnly) {
    // Every field is non-zero, so allZero catches a clear method that forgets any one of them.
    const SCompanionCommand pending{3005, 12, 13, 1, {1, 1}};
    const auto allZero = [](const SCompanionCommand& c) {
        return c.targetId == 0 && c.cellX == 0 && c.cellY == 0 && c.moveFlag == 0 && c.otherFlags[0] == 0 &&
               c.otherFlags[1] == 0;
    };
    // Member pointers let one loop body test four methods. The two homunculus rows name the same
    // command and HP fields, as do the two mercenary rows, so both methods of a pair must have the
    // same effect.
    const struct {
        const char* what;
        void (CGameState::*clear)();
        SCompanionCommand CGameState::*command;
        std::int32_t CGameState::*hp;
    } cases[] = {
        {"ClearVitalsA", &CGameState::ClearVitalsA, &CGameState::m_homunCommand, &CGameState::m_homunHp},
        {"ClearHomunculusCommand", &CGameState::ClearHomunculusCommand, &CGameState::m_homunCommand,
         &CGameState::m_homunHp},
        {"ClearVitalsB", &CGameState::ClearVitalsB, &CGameState::m_mercCommand, &CGameState::m_mercHp},
        {"ClearMercenaryCommand", &CGameState::ClearMercenaryCommand, &CGameState::m_mercCommand,
         &CGameState::m_mercHp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is shared by all rows, so the command, the HP and the option are filled again
        // before each clear; otherwise the second method of a pair would find its command already
        // empty.
        State().*c.command = pending;
        State().*c.hp = 40;
        State().m_onMerUserAI = 1;
        (State().*c.clear)();
        EXPECT_TRUE(allZero(State().*c.command));
        EXPECT_EQ(State().*c.hp, 40);
        EXPECT_EQ(State().m_onMerUserAI, 1) << "the user-AI option beside the mercenary's command stays";
    }
}

// Texts from packets go into fixed fields: never past the field, always terminated, and
// never past what the packet holds.
TEST_F(GameStateTest, FixedTextFieldsAreCutAndTerminated) {
    // The length is what the setter is told, and it may be smaller than the number of bytes:
    // "lakeside" with length 4 must give "lake".
    struct Case {
        std::string bytes;
        std::size_t length;
        std::string map;   // 16-byte field
        std::string homun; // 32-byte field
    };
    const std::string longName(40, 'x');
    // Three limits apply and the nearest one wins: the given length, the first zero byte and the
    // field size less one for the terminator. The 20-byte text is cut to 15 characters in the
    // 16-byte map field but fits whole in the 32-byte name fields, while 40 characters are cut to
    // 15 and 31.
    const Case cases[] = {
        {"lakeside", 8, "lakeside", "lakeside"},
        {"lakeside", 4, "lake", "lake"},
        {std::string("ab\0cd", 5), 5, "ab", "ab"},
        {"0123456789abcdefGHIJ", 20, "0123456789abcde", "0123456789abcdefGHIJ"},
        {longName, 40, longName.substr(0, 15), longName.substr(0, 31)},
        {"", 0, "", ""},
    };
    for (const Case& c : cases) {
        // A vector of the exact bytes has no terminator of its own, so a setter that looks for one
        // instead of obeying the length runs into the mark added next.
        std::vector<char> field(c.bytes.begin(), c.bytes.end());
        field.push_back('!'); // never read: beyond the length given
        State().SetCurrentMap(field.data(), c.length);
        State().SetHomunName(field.data(), c.length);
        State().SetMercName(field.data(), c.length);
        State().SetPetName(field.data(), c.length);
        EXPECT_EQ(std::string(State().GetCurrentMap()), c.map) << c.bytes;
        // The field's last byte is zero for short names too, not just for those that fill it.
        EXPECT_EQ(State().m_currentMap[CGameState::kMapNameSize - 1], '\0');
        EXPECT_EQ(std::string(State().m_homunName), c.homun) << c.bytes;
        EXPECT_EQ(std::string(State().m_mercName), c.homun) << c.bytes;
        // When the text has no zero byte, find gives npos and min picks the length; for "ab", a
        // zero and "cd" it picks 2. The name of 40 characters comes back whole, so the pet's field
        // must hold at least 41 bytes, more than the other two names have.
        EXPECT_EQ(std::string(State().m_petName), c.bytes.substr(0, std::min(c.length, c.bytes.find('\0'))));
    }
    // A null pointer is accepted even with a length of 10, and the map name is then empty.
    State().SetCurrentMap(nullptr, 10);
    EXPECT_STREQ(State().GetCurrentMap(), "");
}

// A map file name from a server loses its extension; a name under four characters stays
// as it came, and a name with nothing left changes no map.
TEST_F(GameStateTest, MapFileNamesLoseTheirExtensionAndAnEmptyNameKeepsTheMap) {
    // The flag is the expected return value: true when the map was set, false when the old name
    // was kept.
    struct Case {
        std::string field;
        bool changes;
        std::string map;
    };
    // Sixteen bytes of "0123456789ab.gat" leave twelve characters, and "abc" is too short to lose
    // any. With only ".gat" nothing is left, so the call answers false. In the last row the name
    // is the two characters before the zero, although the length given is 9.
    const Case cases[] = {
        {"velmora.gat", true, "velmora"},
        {"0123456789ab.gat", true, "0123456789ab"}, // 16 bytes, no terminator
        {"x.gat", true, "x"},
        {"abc", true, "abc"},
        {".gat", false, "previous"},
        {"", false, "previous"},
        {std::string("ab\0cdefgh", 9), true, "ab"}, // read to the first zero only
    };
    for (const Case& c : cases) {
        // Each case starts from a known map, so a kept name can be told from one set by the case
        // before.
        State().SetCurrentMap("previous", 8);
        std::vector<char> field(c.field.begin(), c.field.end());
        // The 16-byte name fills the field and gets no padding, which leaves the length argument
        // as the only bound on reading it.
        field.resize(CGameState::kMapNameSize, '!'); // bytes past the name's end are not read
        EXPECT_EQ(State().SetCurrentMapFromFile(field.data(), c.field.size()), c.changes) << c.field;
        EXPECT_EQ(std::string(State().GetCurrentMap()), c.map) << c.field;
    }
}

// Start-up: the managers, the item information, the tables and the fonts.
class GameStateStartUp : public GameStateTest {
protected:
    // The item text tables and the word filter are globals that outlive a test, so they are
    // emptied on the way in as well as on the way out.
    void SetUp() override {
        GameStateTest::SetUp();
        ResetItemTextTables();
        g_forbiddenWordFilter.Reset();
    }
    // Release comes first, so managers made by a test that stopped at a failed assertion are gone
    // before the next one. Tests that already released run it a second time here, so it must be
    // repeatable.
    void TearDown() override {
        State().Release();
        ResetItemTextTables();
        g_forbiddenWordFilter.Reset();
        GameStateTest::TearDown();
    }

    // Keeps the order in which the boxes were recorded and skips those with another caption, so
    // callers can compare the whole list.
    std::vector<std::string> ErrorBoxes() const {
        std::vector<std::string> texts;
        for (const auto& box : m_env.Boxes().Boxes()) {
            if (box.caption == "Error") {
                texts.push_back(box.text);
            }
        }
        return texts;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so its files and recorded
    // boxes are there during the final Release.
    testsupport::ClientEnv m_env;
};

TEST_F(GameStateStartUp, InitLoadsTheItemInformationBeforeTheTablesAndStartsTheVitalsAnew) {
    g_clientInfo.ServiceType = 1;
    // The script adds item 501 with different names as second and fourth argument, so the check
    // below shows which of them becomes the identified display name.
    m_env.WriteFile("System/iteminfo.lub", "AddItem(501, 'Red Bottle', 'bottle', 'Red Potion', 'red_potion', 0, 0)\n" +
                                               std::string(testsupport::kAcceptAll));
    for (const char* file :
         {"system/PetEvolutionCln.lub", "system/Achievement_list.lub", "System/CheckAttendance.lub"}) {
        m_env.WriteFile(file, testsupport::kAcceptAll);
    }
    // Rows count from 0 and the text ends at the "#", so MsgStr(1) is the second row, "one".
    m_env.WriteData("msgStringTable.txt", "zero#\r\none#\r\n");
    // The word is written with a capital and expected back in lower case.
    m_env.WriteData("manner.txt", "Troll#\r\n");
    State().CreateManagers();
    State().CreateManagers(); // once only
    EXPECT_TRUE(ErrorBoxes().empty());
    ASSERT_NE(GetItemInfoMgr(), nullptr);
    EXPECT_NE(CPetEvolutionMgr::GetInstance(), nullptr);
    EXPECT_NE(CAchievementMgr::GetInstance(), nullptr);
    EXPECT_NE(CCheckAttendanceMgr::GetInstance(), nullptr);

    // HP and its maximum start out different, 30 and 40, so finding them equal after Init shows
    // that the start value replaced both.
    State().SetHp(30);
    State().SetMaxHp(40);
    State().Init();
    EXPECT_TRUE(ErrorBoxes().empty());
    EXPECT_EQ(GetItemDescById(501).identifiedDisplayName.value_or(""), "Red Potion");
    EXPECT_STREQ(MsgStr(1), "one");
    EXPECT_EQ(g_forbiddenWordFilter.GetWords(), std::vector<std::string>{"troll"});
    // The data tables' status reset gives HP and maximum HP one start value of 1 to 1024.
    EXPECT_EQ(State().GetHp(), State().GetMaxHp());
    EXPECT_GE(State().GetMaxHp(), 1);
    EXPECT_LE(State().GetMaxHp(), 1024);
    // An exact count: adding or removing a chat command means changing this number too.
    EXPECT_EQ(State().m_chatCommands.size(), 295u) << "the chat commands are built with the tables";
    EXPECT_EQ(g_embedFont, nullptr) << "no fonts outside service type 0";

    State().Release();
    EXPECT_EQ(GetItemInfoMgr(), nullptr);
    EXPECT_EQ(CPetEvolutionMgr::GetInstance(), nullptr);
    EXPECT_EQ(CAchievementMgr::GetInstance(), nullptr);
    EXPECT_EQ(CCheckAttendanceMgr::GetInstance(), nullptr);
}

// No data file is written here. The lists are compared whole, so a repeated, additional or
// reordered box fails the test. The attendance file and the text tables are absent as well, but
// raise no box with the caption "Error".
TEST_F(GameStateStartUp, MissingDataFilesAreReportedOnceEachAndTheStateStaysUsable) {
    g_clientInfo.ServiceType = 1;
    State().CreateManagers();
    State().Init();
    EXPECT_EQ(ErrorBoxes(), (std::vector<std::string>{"CPetEvolutionMgr file Init", "CAchievementMgr file init",
                                                      "ItemInfo file Init"}));
    State().AddPartyMember(SPartyMemberRecord());
    EXPECT_EQ(State().GetPartyCount(), 1);
}

TEST_F(GameStateStartUp, ServiceTypeZeroHoldsTheFontHostUntilRelease) {
    g_clientInfo.ServiceType = 0;
    State().CreateManagers();
    State().Init();
    ASSERT_NE(g_embedFont, nullptr);
    EXPECT_STRNE(g_embedFont->m_reference, "") << "the host was given its web address";
    State().Release();
    EXPECT_EQ(g_embedFont, nullptr);
}

// The state takes ownership of the host, so it must come from new and the test must not delete it.
// Release also clears the pointer, which keeps the second Release in TearDown from touching a
// deleted object.
TEST_F(GameStateStartUp, ReleaseClosesAndDeletesTheLuaState) {
    auto* host = new CLuaHost();
    host->Open();
    State().m_luaState = host;
    State().Release();
    EXPECT_EQ(State().m_luaState, nullptr);
}

TEST_F(GameStateStartUp, ReleaseLeavesManagersItDidNotMake) {
    // The manager exists before the state has made anything, so Release has to tell its own
    // managers from those it merely finds. TearDown's Release leaves this one alone too, which is
    // why the test destroys it itself.
    ASSERT_TRUE(CItemInfoMgr::Create());
    State().Release();
    EXPECT_NE(GetItemInfoMgr(), nullptr);
    CItemInfoMgr::Destroy();
}

} // namespace
