// The quest catalogue: counting the lists of the quest scripts, the episode, chapter,
// quest and detail queries, and the condition text of hunting objectives.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <map>
#include <string>

#include "foundation/lua_host.h"
#include "gamedata/quest_mgr.h"
#include "locale/msg_str.h"
#include "support/client_env.h"

namespace {

// The quest data: list 3 has two episodes (the first with two chapters, the second with
// none), list 4 one episode whose chapter query fails, list 6 a table with no episode.
const char* const kQuestData = R"(
__EP_QuestList = {
  { name = "Episode One", picture = "ep1.bmp", chapters = {
      { name = "Chapter One", quests = {
          { title = "Find the cat", key = "Q_CAT", id = 101 },
          { title = "", key = "Q_EMPTY", id = 102 } } },
      { name = "Chapter Two", quests = {} } } },
  { name = "", picture = "ep2.bmp", chapters = {} },
}
__LOCAL_QuestList = { { name = "Coast", chapters = 5 } }
new_Quest_list = {}
)";

const char* const kQuestFunctions = R"(
lists = { [3] = __EP_QuestList, [4] = __LOCAL_QuestList, [6] = new_Quest_list }
calls = 0
function queryEpisode(list, e)
  calls = calls + 1
  local ep = lists[list] and lists[list][e]
  if ep then return e + (shiftEpisode or 0), ep.name, ep.picture end
  return e, nil, nil
end
function queryChapter(list, e, c)
  calls = calls + 1
  local ch = lists[list][e].chapters[c]
  if ch then return e, c + (shiftChapter or 0), ch.name end
  return e, c, nil
end
function queryQuest(list, e, c, q)
  calls = calls + 1
  local quest = lists[list][e].chapters[c].quests[q]
  if quest then return e + (shiftFirst or 0), 99, q + (shiftThird or 0), quest.title, quest.key, quest.id end
  return e, 0, q, nil, nil, 0
end
details = {
  Q_CAT = { "Anna", "lakeside 150 150", "4_F_ANNA", 150, 160, nil, nil, nil, 7, 8,
            "extra A", "extra B", "Find the cat", "It ran away.", "dropped", "Cat", "Kitten", nil, 90000, 5 },
  Q_EMPTY = { nil, "target", "sprite", 1, 2 },
}
function queryQuestID(key, id)
  calls = calls + 1
  local d = details[key]
  if not d then return nil end
  return d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10],
         d[11], d[12], d[13], d[14], d[15], d[16], d[17], d[18], d[19], d[20]
end
)";

// The scripts are written to disk, run in m_host by setQuestLuaData, and then queried through the
// manager, which keeps a pointer to the host. SetUp stops short of loading, so a test can add or
// replace scripts first.
class QuestMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.Open();
        WriteQuestFile("EPQuest\\EP_141Quest_List", kQuestData);
        WriteQuestFile("Quest_function", kQuestFunctions);
        ASSERT_TRUE(CQuestMgr::CreateInstance());
    }
    // Ends the manager while m_host, to which it may still point, is alive.
    void TearDown() override { CQuestMgr::DestroyInstance(); }

    void WriteQuestFile(const std::string& name, const std::string& source) {
        m_env.WriteData("LuaFiles514\\lua files\\quest\\" + name + ".lua", source);
    }

    // Every load of the standard data leaves one box, from the failing chapter query of list 4. It
    // is cleared here so that tests see their own boxes only.
    void Load() {
        ASSERT_TRUE(Quests().setQuestLuaData(&m_host));
        m_env.Boxes().Clear();
    }
    int Calls() { return m_host.GetGlobalNumber("calls"); }
    // lua_setfield pops the pushed value, so the host's stack is left as it was.
    void Set(const char* name, int value) {
        lua_State* state = m_host.GetState();
        lua_pushinteger(state, value);
        lua_setfield(state, LUA_GLOBALSINDEX, name);
    }

    static CQuestMgr& Quests() { return *CQuestMgr::GetInstance(); }

    testsupport::ClientEnv m_env;
    CLuaHost m_host;
};

TEST_F(QuestMgrTest, OneManagerAtATimeAndItKnowsTheFiveLists) {
    // SetUp has already made the manager, so a second one is refused.
    EXPECT_FALSE(CQuestMgr::CreateInstance());
    EXPECT_EQ(Quests().GetListNames(),
              (std::vector<std::string>{"recommend_Quest_list", "__EP_QuestList", "__LOCAL_QuestList",
                                        "event_Quest_list", "new_Quest_list"}));
    CQuestMgr::DestroyInstance();
    EXPECT_EQ(CQuestMgr::GetInstance(), nullptr);
    // Destroying with no manager present does nothing, and a new one can be made afterwards.
    CQuestMgr::DestroyInstance();
    EXPECT_TRUE(CQuestMgr::CreateInstance());
}

TEST_F(QuestMgrTest, TheTreeIsCountedOnceWhenTheScriptsAreLoaded) {
    ASSERT_TRUE(Quests().setQuestLuaData(&m_host));
    EXPECT_EQ(Quests().GetLuaHost(), &m_host);
    EXPECT_EQ(Quests().GetEpisodeCount(3), 2) << "an empty name is a name";
    EXPECT_EQ(Quests().GetChapterCount(3, 0), 2);
    // The limit is the number of quests plus one: two quests give 3 and an empty chapter gives 1.
    // That keeps 0 free for a chapter that does not exist, as checked further down.
    EXPECT_EQ(Quests().GetQuestLimit(3, 0, 0), 3);
    EXPECT_EQ(Quests().GetQuestLimit(3, 0, 1), 1) << "a chapter without quests";
    EXPECT_EQ(Quests().GetChapterCount(3, 1), 0);
    EXPECT_EQ(Quests().GetChapterCount(3, 2), 0);
    EXPECT_EQ(Quests().GetQuestLimit(3, 0, 2), 0);
    EXPECT_EQ(Quests().GetQuestLimit(3, 5, 0), 0);
    EXPECT_EQ(Quests().GetEpisodeCount(2), 0) << "no such table";
    // List 6 has its table, but the first queryEpisode already answers a nil name, which ends the
    // count at 0.
    EXPECT_EQ(Quests().GetEpisodeCount(6), 0) << "a table without episodes";
    EXPECT_EQ(Quests().GetEpisodeCount(7), 0);

    // List 4's chapter query fails: the count ends there, with one box.
    EXPECT_EQ(Quests().GetEpisodeCount(4), 1);
    EXPECT_EQ(Quests().GetChapterCount(4, 0), 0);
    ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u);
    EXPECT_EQ(m_env.Boxes().Boxes()[0].caption, "queryChapter");

    // Later look-ups ask no script.
    const int calls = Calls();
    Quests().GetEpisodeCount(3);
    Quests().GetChapterCount(3, 0);
    Quests().GetQuestLimit(3, 0, 0);
    EXPECT_EQ(Calls(), calls);
}

TEST_F(QuestMgrTest, MissingAndBrokenScriptsLeaveOutWhatTheyDefine) {
    WriteQuestFile("LocalQuest\\QuestInfo\\l_coastal_list", "this is not lua");
    // The appended line removes queryChapter after the script has defined it, so the episode query
    // still works.
    WriteQuestFile("Quest_function", std::string(kQuestFunctions) + "queryChapter = nil\n");
    ASSERT_TRUE(Quests().setQuestLuaData(&m_host));
    ASSERT_GE(m_env.Boxes().Boxes().size(), 1u);
    EXPECT_EQ(m_env.Boxes().Boxes()[0].caption, "lua files\\quest\\LocalQuest\\QuestInfo\\l_coastal_list");
    EXPECT_EQ(Quests().GetEpisodeCount(3), 2);
    EXPECT_EQ(Quests().GetChapterCount(3, 0), 0) << "the missing chapter query counts nothing";
    // Lists 3 and 4 have three episodes between them, each needing the missing query, yet only one
    // box is added to that of the broken file.
    EXPECT_EQ(m_env.Boxes().Boxes().size(), 1u + 1u) << "one box for the load's counts, not one per count";
}

TEST_F(QuestMgrTest, WithoutAHostNothingIsCountedOrAsked) {
    // A null host is accepted and simply leaves all counts at 0 and all texts at "Error", without
    // a box.
    EXPECT_TRUE(Quests().setQuestLuaData(nullptr));
    EXPECT_EQ(Quests().GetEpisodeCount(3), 0);
    EXPECT_EQ(Quests().GetEpisodeInfo(3, 0).name, "Error");
    EXPECT_EQ(Quests().GetQuestInfo(3, 0, 0, 0).name, "Error");
    EXPECT_EQ(Quests().GetQuestTitle(101), "Error");
    EXPECT_FALSE(Quests().QueryQuestID(101).valid);
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());
}

TEST_F(QuestMgrTest, EpisodeChapterAndQuestAnswersMustRepeatTheAskedNumbers) {
    Load();
    // Positions count from 0 here and from 1 in the scripts, so episode 0 is asked as 1 and the
    // answer must carry 1 back.
    SQuestEntryInfo episode = Quests().GetEpisodeInfo(3, 0);
    EXPECT_EQ(episode.name, "Episode One");
    EXPECT_EQ(episode.secondText, "ep1.bmp");
    EXPECT_EQ(episode.questId, 0);
    SQuestEntryInfo chapter = Quests().GetChapterInfo(3, 0, 1);
    EXPECT_EQ(chapter.name, "Chapter Two");
    // The chapter query delivers one text only, so the second keeps its initial "Error".
    EXPECT_EQ(chapter.secondText, "Error");
    SQuestEntryInfo quest = Quests().GetQuestInfo(3, 0, 0, 0);
    EXPECT_EQ(quest.name, "Find the cat");
    EXPECT_EQ(quest.secondText, "Q_CAT");
    EXPECT_EQ(quest.questId, 101);
    // Title and key are looked up by quest ID in what the GetQuestInfo call above recorded.
    EXPECT_EQ(Quests().GetQuestTitle(101), "Find the cat");
    EXPECT_EQ(Quests().GetQuestKey(101), "Q_CAT");

    // Answers past the end and for other lists.
    EXPECT_EQ(Quests().GetEpisodeInfo(3, 2).name, "Error");
    // List 6 exists but is empty, so the script is asked and answers nil.
    EXPECT_EQ(Quests().GetEpisodeInfo(6, 0).name, "Error");
    const int calls = Calls();
    for (int key : {0, 1, 7, -1}) {
        EXPECT_EQ(Quests().GetEpisodeInfo(key, 0).name, "Error") << key;
        EXPECT_EQ(Quests().GetChapterInfo(key, 0, 0).name, "Error") << key;
        EXPECT_EQ(Quests().GetQuestInfo(key, 0, 0, 0).name, "Error") << key;
    }
    EXPECT_EQ(Calls(), calls) << "no list key, no script call";

    struct Shift {
        const char* global;
        bool changesEpisode, changesChapter, changesQuest;
    };
    // The order matters. The first two shifts spoil the quest answer, so quest 102 is not recorded
    // and its title stays "Error". With shiftEpisode the quest answer is right again and 102 is
    // recorded for good, so a quest shift placed later would still find a title.
    for (const Shift& shift : {Shift{"shiftFirst", false, false, true}, Shift{"shiftThird", false, false, true},
                               Shift{"shiftEpisode", true, false, false}, Shift{"shiftChapter", false, true, false}}) {
        Set(shift.global, 1);
        EXPECT_EQ(Quests().GetEpisodeInfo(3, 0).name == "Error", shift.changesEpisode) << shift.global;
        EXPECT_EQ(Quests().GetChapterInfo(3, 0, 0).name == "Error", shift.changesChapter) << shift.global;
        // Asks for the second quest, 102, because 101 was already recorded above and its title
        // would hide a rejected answer.
        const SQuestEntryInfo shifted = Quests().GetQuestInfo(3, 0, 0, 1);
        EXPECT_EQ(shifted.name == "Error", shift.changesQuest) << shift.global;
        EXPECT_EQ(Quests().GetQuestTitle(102) == "Error", shift.changesQuest) << shift.global;
        Set(shift.global, 0);
    }
    // queryQuest answers 99 where chapter 1 was asked, and the quest is accepted all the same. Its
    // title is an empty string, which differs from the "Error" of an unknown ID.
    EXPECT_EQ(Quests().GetQuestTitle(102), "") << "the second number is not compared";
    EXPECT_EQ(Quests().GetQuestKey(102), "Q_EMPTY");
}

TEST_F(QuestMgrTest, AQuestIdKeepsTheTitleAndKeyOfItsFirstAnswer) {
    // Puts a second quest with ID 101 into the chapter that was empty: chapters[2] in Lua is
    // chapter 1 below. It must be written before Load, which runs the scripts.
    WriteQuestFile("EPQuest\\QuestInfo\\epsoid141_list",
                   "__EP_QuestList[1].chapters[2].quests[1] = { title = 'Renamed', key = 'Q_OTHER', id = 101 }");
    Load();
    // This query has to come first, since the first answer for an ID is the one that is kept.
    EXPECT_EQ(Quests().GetQuestInfo(3, 0, 0, 0).name, "Find the cat");
    const SQuestEntryInfo renamed = Quests().GetQuestInfo(3, 0, 1, 0);
    EXPECT_EQ(renamed.name, "Renamed") << "the answer itself is the script's";
    EXPECT_EQ(Quests().GetQuestTitle(101), "Find the cat");
    EXPECT_EQ(Quests().GetQuestKey(101), "Q_CAT");
}

TEST_F(QuestMgrTest, DetailsNeedAKnownKeyAndTheFirstNpcName) {
    Load();
    int calls = Calls();
    // The load's counting has already walked over this quest, but counting records no keys.
    // Without a key the script is not asked.
    EXPECT_FALSE(Quests().QueryQuestID(101).valid) << "no quest query has named it yet";
    EXPECT_EQ(Calls(), calls);

    // Records "Q_CAT" for 101, the key that QueryQuestID needs to ask the script.
    Quests().GetQuestInfo(3, 0, 0, 0);
    const SQuestDetail detail = Quests().QueryQuestID(101);
    EXPECT_TRUE(detail.valid);
    EXPECT_EQ(detail.npcName, "Anna");
    EXPECT_EQ(detail.npcTarget, "lakeside 150 150");
    EXPECT_EQ(detail.npcSprite, "4_F_ANNA");
    EXPECT_EQ(detail.npcX, 150);
    EXPECT_EQ(detail.npcY, 160);
    // The nil results six and seven become empty strings, and the numbers after them still land in
    // their own fields.
    EXPECT_EQ(detail.npc2Name, "");
    EXPECT_EQ(detail.npc2Target, "");
    EXPECT_EQ(detail.npc2X, 7);
    EXPECT_EQ(detail.npc2Y, 8);
    EXPECT_EQ(detail.extraTextA, "extra A");
    EXPECT_EQ(detail.extraTextB, "extra B");
    EXPECT_EQ(detail.title, "Find the cat");
    EXPECT_EQ(detail.description, "It ran away.");
    // The targets are results sixteen to eighteen. "dropped" is the fifteenth, so reading one
    // place too early would show here.
    EXPECT_EQ(detail.huntTargets[0], "Cat");
    EXPECT_EQ(detail.huntTargets[1], "Kitten");
    EXPECT_EQ(detail.huntTargets[2], "");
    EXPECT_EQ(detail.timeLimit, 90000);

    Quests().GetQuestInfo(3, 0, 0, 1);
    calls = Calls();
    // The script is asked once, but its first result is nil. The detail then keeps its defaults:
    // npcX is -1 although the script gave 1, and the target stays empty.
    const SQuestDetail noNpc = Quests().QueryQuestID(102);
    EXPECT_EQ(Calls(), calls + 1);
    EXPECT_FALSE(noNpc.valid) << "other results do not make up for the first";
    EXPECT_EQ(noNpc.npcTarget, "");
    EXPECT_EQ(noNpc.npcX, -1);
    EXPECT_EQ(noNpc.timeLimit, 0);
}

// GetQuestCondText is static and needs no manager, only the message table.
TEST(QuestCondText, FlagWordsInTableOrderThenTheLevelRange) {
    testsupport::ClientEnv env;
    std::string table;
    // Each message spells its own number plus "xy". A word that loses its last two bytes therefore
    // reads "W2263", one used whole "W2275xy", and the expected texts show which treatment each
    // message gets.
    for (int id = 0; id < kMsgStrCount; ++id) {
        std::string text = "W" + std::to_string(id) + "xy";
        if (id == 2266) {
            text = "z"; // too short to lose two bytes
        }
        table += text + "#\r\n";
    }
    env.WriteData("msgStringTable.txt", table);
    // The file must be written first, as the texts are read from it here.
    LoadMsgStringTable();

    struct Case {
        std::uint32_t flags;
        std::int32_t minLevel, maxLevel;
        std::string text;
    };
    // Words follow the table, not the bit values: 0x20000 gives W2263 ahead of the W2275 of 0x10.
    // 0x40000 selects the one-byte message 2266, which leaves only the space after it. Bits
    // without a word add nothing. A level of 0 means no bound on that side, while equal, reversed
    // or negative levels drop the range. The last case has two spaces, one ending the word and one
    // opening the range.
    const Case cases[] = {
        {0, 0, 0, ""},
        {0x10 | 0x20000, 0, 0, "W2263 W2275xy "},
        {0x10000 | 0x10, 0, 0, "W2275xy W2284xy "},
        {0x4000000, 0, 0, "W2271 "},
        {0x40000, 0, 0, " "},
        {0x1 | 0x8 | 0x8000000 | 0x80000000u, 0, 0, ""},
        {0, 10, 0, " Lv.10\xA1\xE3"},
        {0, 0, 50, " Lv.50\xA1\xE5"},
        {0, 10, 50, " Lv.10~Lv.50"},
        {0, 50, 10, ""},
        {0, 10, 10, ""},
        {0, -1, 50, ""},
        {0, 10, -5, ""},
        {0x20, 1, 99, "W2273xy  Lv.1~Lv.99"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQuestMgr::GetQuestCondText(c.flags, c.minLevel, c.maxLevel), c.text) << std::hex << c.flags;
    }
    // With every bit set, the ten shortened words come first and the thirteen whole ones after
    // them. The IDs are not in ascending order, so these lists must keep the order of the table.
    std::string all;
    for (int id : {2263, 2266, 2264, 2265, 2269, 2268, 2267, 2270, 2272, 2271}) {
        all += id == 2266 ? " " : "W" + std::to_string(id) + " ";
    }
    for (int id : {2275, 2273, 2274, 2282, 2277, 2279, 2280, 2278, 2281, 2283, 2276, 2285, 2284}) {
        all += "W" + std::to_string(id) + "xy ";
    }
    EXPECT_EQ(CQuestMgr::GetQuestCondText(0xFFFFFFFFu, 0, 0), all);
}

} // namespace
