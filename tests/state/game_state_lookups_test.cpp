/*
 * Exercises the lookups of the game state: hit sounds, weapon and robe questions put to Lua, map
 * and fog tables, look-alike names, chat commands, item names and motion values. A test fills the
 * state's tables directly or installs small Lua functions with UseScript, then compares the
 * answers with literals. Several tests pin down what comes back when a key is unknown or no script
 * is installed, since callers get a default there and not an error.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <set>
#include <string>

#include "foundation/lua_host.h"
#include "gamedata/item_text_tables.h"
#include "locale/msg_str.h"
#include "state/recording_links.h"
#include "support/client_env.h"

namespace {

using statetest::ScriptedGameStateTest;

class Lookups : public ScriptedGameStateTest {
protected:
    testsupport::ClientEnv m_env;
};

// Membership in this set is tested with count, because a lookup may return whichever of the four
// sounds it picks.
const std::set<std::string> kNormalSounds = {"_enemy_hit_normal1.wav", "_enemy_hit_normal2.wav",
                                             "_enemy_hit_normal3.wav", "_enemy_hit_normal4.wav"};

// 999 and 1000 lie on the two sides of a range start, and 1002 is already outside again. The
// negative job must take the fallback too and not be used as an index.
TEST_F(Lookups, JobHitSoundsFallBackToTheNormalSoundsOutsideTheirRanges) {
    State().InitJobHitSounds();
    State().InitWeaponHitSounds();
    for (int job : {1002, 31, 999, 25000, -5}) {
        EXPECT_EQ(kNormalSounds.count(State().GetJobHitWaveName(job)), 1u) << job;
    }
    EXPECT_EQ(State().GetJobHitWaveName(1000), "player_clothes.wav");
    EXPECT_EQ(State().GetJobHitWaveName(4066), "player_metal.wav");
}

TEST_F(Lookups, WeaponHitSoundsByRealWeaponType) {
    State().InitWeaponHitSounds();
    // Ids stand for their own type except two: 99 yields the negative type -1 and 98 yields 200,
    // beyond the table.
    UseScript("function GetRealWeaponId(id) if id == 99 then return -1 end if id == 98 then return 200 end "
              "return id end");
    State().m_weaponHitSounds[5] = "_hit_sword.wav";
    EXPECT_EQ(State().GetHitWaveName(5), "_hit_sword.wav");
    EXPECT_EQ(kNormalSounds.count(State().GetHitWaveName(99)), 1u) << "type -1";
    EXPECT_EQ(State().GetHitWaveName(98), "") << "a type past the table";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the rest of the file name open.
    EXPECT_EQ(State().GetHitWaveName(0).rfind("_hit_fist", 0), 0u);
    State().m_job = 4046;
    EXPECT_EQ(State().GetHitWaveName(0), "_hit_mace.wav") << "this job's bare hands use the table";
}

// No UseScript call is made here, so the questions normally put to Lua must be answered by their
// defaults. Elements 3 and 4 have two sounds each and either is accepted, while 7 falls back to
// the normal set.
TEST_F(Lookups, ElementSoundsAndTheRealWeaponIdWithoutScripts) {
    const std::string fire = CGameState::GetElementHitSound(3);
    EXPECT_TRUE(fire == "_enemy_hit_fire1.wav" || fire == "_enemy_hit_fire2.wav") << fire;
    const std::string wind = CGameState::GetElementHitSound(4);
    EXPECT_TRUE(wind == "_enemy_hit_wind1.wav" || wind == "_enemy_hit_wind2.wav") << wind;
    EXPECT_EQ(kNormalSounds.count(CGameState::GetElementHitSound(7)), 1u);
    EXPECT_EQ(State().GetRealWeaponId(17), 17) << "no scripts: the id itself";
    EXPECT_EQ(State().GetWeaponName(1201), "");
    EXPECT_TRUE(State().IsRobeDrawnOnTop(1, 2, false)) << "no scripts: on top";
}

TEST_F(Lookups, RobeOrderAsksTheNewOrTheOldScriptFunction) {
    // The two stubs accept different jobs, so the answer reveals which function was called and
    // with which job. The new one returns two values, and the first is the answer.
    UseScript("function DrawOnTop(robe, sex, job, a, b) return job == 7 end\n"
              "function _New_DrawOnTop(robe, sex, job, a, b) return job == 4199, 0 end");
    State().m_job = 7;
    // The third argument is true, yet the old function still receives job 7; the alternative job
    // goes to the new function only.
    EXPECT_TRUE(State().IsRobeDrawnOnTop(1, 2, true));
    State().m_hasNew2DLayerTables = 1;
    EXPECT_FALSE(State().IsRobeDrawnOnTop(1, 2, false));
    EXPECT_TRUE(State().IsRobeDrawnOnTop(1, 2, true)) << "the alternative sprite job 4199";
}

TEST_F(Lookups, MapTablesUseTheInstanceNameRule) {
    // An at sign at position 4 makes the lookup drop the first three characters: "0012@tower"
    // becomes "2@tower", and "abcd@x" becomes "d@x". With the sign at position 3 or 1 the name is
    // kept.
    State().m_mapNameTable = {{"2@tower", "Tower copy"}, {"prt_fild", "Fields"}};
    State().m_mp3NameTable = {{"prt_fild", "bgm\\12.mp3"}};
    EXPECT_EQ(State().GetMapDisplayName("0012@tower"), "Tower copy");
    EXPECT_EQ(State().GetMapDisplayName("prt_fild"), "Fields");
    EXPECT_EQ(State().GetMapDisplayName("2@tower"), "Tower copy") << "the at sign at position 1: unchanged";
    EXPECT_EQ(State().GetMapDisplayName("unknown"), MsgStr(187));
    EXPECT_EQ(State().GetMapBgm("prt_fild"), "bgm\\12.mp3");
    EXPECT_EQ(State().GetMapBgm("unknown"), "bgm\\01.mp3");
    EXPECT_EQ(CGameState::InstanceLookupName("123@x"), "123@x");
    EXPECT_EQ(CGameState::InstanceLookupName("abcd@x"), "d@x");
    EXPECT_EQ(CGameState::MapNameToRsw("prt_fild.gat"), "prt_fild.rsw");
    EXPECT_EQ(CGameState::MapNameToRsw("a.gt"), "a.gt");
}

TEST_F(Lookups, FogAndViewPointValuesOrEmptyDefaults) {
    State().m_fogParameterTable = {{"moc", {"1", "2", "3", "4"}}};
    bool found = true;
    EXPECT_EQ(State().FindFogParameter("moc", found), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(found);
    // A missing map yields a row of empty strings in the full width, four for fog and nine for a
    // view point, not an empty vector. Only the found flag tells it from a real row.
    EXPECT_EQ(State().FindFogParameter("pay", found), std::vector<std::string>(4));
    EXPECT_FALSE(found);
    EXPECT_EQ(State().FindViewPoint("pay", found), std::vector<std::string>(9));
    EXPECT_FALSE(found);
}

// The function answers true when the names differ enough, the reverse of what its name suggests,
// so the table stores the expected answer as "different".
TEST_F(Lookups, LookAlikeNames) {
    struct Case {
        const char* name;
        const char* other;
        bool different; // the answer: true when not a look-alike
    };
    const Case cases[] = {
        {"Ilse", "llse", false},     // I and l count as one letter
        {"llse", "Ilse", false},     // and the reverse
        {"abc", "xyz", true},        // nothing in common
        {"abc", "", true},           // an empty other name
        {"xxAlice", "Alice", false}, // two characters in front
        {"xAlice", "Alice", false},  // one character in front
        {"Alexander", "Bob", true},  // lengths far apart
        {"Alice", "Alixe", false},   // one differing letter
        {"Robert", "Rbert", false},  // one letter missing
        {"Robert", "Tobias", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CGameState::IsLookAlikeName(c.name, c.other), c.different) << c.name << " / " << c.other;
    }
    const std::string longName(40, 'a');
    EXPECT_FALSE(CGameState::IsLookAlikeName(longName, longName)) << "long names compare their first 23 bytes";
}

TEST_F(Lookups, DigitStringsLoseTheirCommas) {
    // The argument is changed in place: digits move left over the commas and blanks fill the end,
    // so the length stays the same. "1,000" keeps its five characters as "1000 ".
    std::string text = "1,000";
    EXPECT_TRUE(CGameState::IsDigitString(text));
    EXPECT_EQ(text, "1000 ");
    text = "1,,2";
    EXPECT_TRUE(CGameState::IsDigitString(text));
    EXPECT_EQ(text, "12  ");
    text = "12a";
    EXPECT_FALSE(CGameState::IsDigitString(text));
}

TEST_F(Lookups, ChatCommands) {
    State().m_chatCommands = {{"/go", 11}, {"/sit", 12}};
    EXPECT_EQ(State().FindChatCommand("/sit"), 12);
    EXPECT_EQ(State().FindChatCommand("/SIT"), 12) << "ASCII case is ignored";
    // The whole command must match, so a prefix counts as unknown. Unknown text and null share the
    // answer 3.
    EXPECT_EQ(State().FindChatCommand("/si"), 3);
    EXPECT_EQ(State().FindChatCommand(nullptr), 3);
}

TEST_F(Lookups, ItemNameColoursAndPaths) {
    SItemRecord record;
    EXPECT_EQ(CGameState::GetItemNameColor(record), 0xFFAAAAAAu) << "unidentified";
    record.identified = 1;
    EXPECT_EQ(CGameState::GetItemNameColor(record), 0xFFFFFFFFu);
    // The record is still identified here, so the bind state takes precedence over the identified
    // colour.
    record.bindState = 2;
    EXPECT_EQ(CGameState::GetItemNameColor(record), 0xFFFFFF00u);

    ITEM_DESC apple;
    // Only the identified name is set. The lookup with false therefore shows the name used when no
    // unidentified one was given.
    apple.identifiedResourceName = "pear";
    g_itemDescTable[512] = apple;
    // "아이템\" (item), "사과" (apple)
    EXPECT_EQ(State().GetItemSpriteName("512", true), "\xBE\xC6\xC0\xCC\xC5\xDB\\pear");
    EXPECT_EQ(State().GetItemSpriteName("512", false), "\xBE\xC6\xC0\xCC\xC5\xDB\\\xBB\xE7\xB0\xFA");
    EXPECT_EQ(CGameState::FormatItemBmpPath("pear"), std::string(kUIFolder) + "item\\pear.bmp");
    // The description table is global, so entry 512 would otherwise remain for later tests.
    ResetItemTextTables();
}

TEST_F(Lookups, MotionValuesAndDefaultHeads) {
    EXPECT_FLOAT_EQ(CGameState::GetMotionValue(5, 0, 0, 0), 5.85f);
    EXPECT_FLOAT_EQ(CGameState::GetMotionValue(6, 0, 0, 0), 5.75f);
    EXPECT_FLOAT_EQ(CGameState::GetMotionValue(23, 1, 0, 1), 5.85f);
    EXPECT_FLOAT_EQ(CGameState::GetMotionValue(4101, 0, 27, 1), 3.0f);
    // Same job as the first check; the last argument alone moves the value from 5.85 to 6.0.
    EXPECT_FLOAT_EQ(CGameState::GetMotionValue(5, 0, 0, 1), 6.0f);
    const std::pair<int, int> heads[] = {{1, 2}, {6, 7}, {7, 1}, {0, 1}};
    for (const auto& [job, style] : heads) {
        int head = 0;
        CGameState::ResolveDefaultHead(head, job);
        EXPECT_EQ(head, style) << job;
    }
    // A head that is already set must survive, unlike the zeros replaced in the loop above.
    int kept = 9;
    CGameState::DefaultHeadStyle(kept, 3);
    EXPECT_EQ(kept, 9);
}

} // namespace
