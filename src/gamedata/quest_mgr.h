// The quest catalogue: five quest lists, each of episodes, chapters and quests, as the
// quest scripts describe them. The tree is counted once when the scripts are loaded;
// names, pictures and details are asked of the scripts whenever a window needs them,
// and the title and lookup key of every quest so asked are kept by quest id. The scripts
// run in the Lua host that the caller of setQuestLuaData hands over (the game state's).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CLuaHost;

// An episode, chapter or quest as the scripts describe it.
struct SQuestEntryInfo {
    std::string name = "Error";
    std::string secondText = "Error"; // an episode's picture file, a quest's lookup key
    std::int32_t questId = 0;
};

// The details of a quest for the quest information window.
struct SQuestDetail {
    std::string npcName;
    std::string npcTarget;
    std::string npcSprite;
    std::int32_t npcX = -1;
    std::int32_t npcY = -1;
    std::string npc2Name;
    std::string npc2Target;
    std::string npc2Sprite;
    std::int32_t npc2X = -1;
    std::int32_t npc2Y = -1;
    std::string extraTextA;
    std::string extraTextB;
    std::string title;
    std::string description;
    std::string huntTargets[3];
    std::int32_t timeLimit = 0; // milliseconds
    bool valid = false;
};

class CQuestMgr {
public:
    // The list key of the first list name; the scripts number lists from it.
    static constexpr std::int32_t kFirstListKey = 2;

    CQuestMgr();
    virtual ~CQuestMgr();

    static bool CreateInstance();
    static void DestroyInstance();
    static CQuestMgr* GetInstance();

    // Keeps the host for every later query, runs the quest scripts in it and counts
    // their lists. True in every case; without a host nothing is counted.
    bool setQuestLuaData(CLuaHost* host);
    CLuaHost* GetLuaHost() const { return m_luaHost; }

    // The counting of the load: one more than the number of entries.
    std::int32_t CountEpisodes(std::int32_t listKey);
    std::int32_t CountChapters(std::int32_t listKey, std::int32_t episode);
    std::int32_t CountQuests(std::int32_t listKey, std::int32_t episode, std::int32_t chapter);

    // The stored counts; indexes are 0-based. 0 for anything not stored.
    std::int32_t GetEpisodeCount(std::int32_t listKey) const;
    std::int32_t GetChapterCount(std::int32_t listKey, std::int32_t episodeIndex) const;
    // The number of the chapter's quests plus one.
    std::int32_t GetQuestLimit(std::int32_t listKey, std::int32_t episodeIndex, std::int32_t chapterIndex) const;
    // The same number as the chapter pages ask for it: its quests plus one.
    std::int32_t GetQuestCount(std::int32_t listKey, std::int32_t episodeIndex, std::int32_t chapterIndex) const {
        return GetQuestLimit(listKey, episodeIndex, chapterIndex);
    }

    // Asked of the scripts each time; "Error" entries when they do not answer.
    SQuestEntryInfo GetEpisodeInfo(std::int32_t listKey, std::int32_t episodeIndex);
    SQuestEntryInfo GetChapterInfo(std::int32_t listKey, std::int32_t episodeIndex, std::int32_t chapterIndex);
    // Also keeps the quest's title and lookup key (the first ones answered for its id).
    SQuestEntryInfo GetQuestInfo(std::int32_t listKey, std::int32_t episodeIndex, std::int32_t chapterIndex,
                                 std::int32_t questIndex);

    // "Error" for an id that no quest query has answered.
    std::string GetQuestTitle(std::int32_t questId) const;
    std::string GetQuestKey(std::int32_t questId) const;
    // Not valid for an id whose lookup key is unknown, or when the scripts do not answer.
    SQuestDetail QueryQuestID(std::int32_t questId);

    // The text of a hunting objective that names a class of monsters: the words of the
    // flag bits, then the level range.
    static std::string GetQuestCondText(std::uint32_t flags, std::int32_t minLevel, std::int32_t maxLevel);

    // The list-table names; the list key of a name is its position + 2.
    const std::vector<std::string>& GetListNames() const { return m_listNames; }

    bool IsOk() const { return m_ready; }

private:
    static bool IsListKey(std::int32_t listKey);

    // list key -> episode -> chapter -> quest limit, numbers 1-based
    std::map<std::int32_t, std::map<std::int32_t, std::map<std::int32_t, std::int32_t>>> m_counts;
    std::map<std::int32_t, std::string> m_titles;
    std::map<std::int32_t, std::string> m_keys;
    bool m_ready = false;
    std::vector<std::string> m_listNames;
    CLuaHost* m_luaHost = nullptr;
};
