/*
 * Runs the quest scripts in a Lua host, counts the tree of lists, episodes, chapters and quests
 * they describe, and passes later questions on to them. setQuestLuaData has to come first: it
 * keeps the host and fills m_counts, from which the count getters answer without calling Lua. The
 * info getters call the scripts each time and check the numbers that come back. GetQuestInfo also
 * stores a title and a key by quest id, and QueryQuestID needs that key, so a quest must have been
 * asked for there before its details can be had. The host is held as a plain pointer and is not
 * deleted here, so it has to outlive the queries.
 */
#include "gamedata/quest_mgr.h"

#include <optional>

#include "foundation/lua_host.h"
#include "foundation/singleton_instance.h"

namespace {

CQuestMgr* g_instance = nullptr;

// The quest data scripts, in the order they build on each other.
constexpr const char* kQuestScripts[] = {
    "lua files\\quest\\EPQuest\\EP_141Quest_List",
    "lua files\\quest\\EPQuest\\QuestInfo\\epsoid141_list",
    "lua files\\quest\\LocalQuest\\LOCAL_CoastalQuest_list",
    "lua files\\quest\\LocalQuest\\QuestInfo\\l_coastal_list",
    "lua files\\quest\\LocalQuest\\LOCAL_VerdelQuest_List",
    "lua files\\quest\\LocalQuest\\QuestInfo\\l_verdel_list",
    "lua files\\quest\\LocalQuest\\LOCAL_BeginTuTorialQuest_list",
    "lua files\\quest\\LocalQuest\\QuestInfo\\l_BeginTutorial_list",
    "lua files\\quest\\Quest_function",
};

// Both a text to show and a marker: QueryQuestID compares a key with it to see that none is known.
// It matches the default texts of SQuestEntryInfo, so a missing answer reads the same wherever it
// comes from.
constexpr const char* kErrorText = "Error";

// The scripts number from 1 what the windows index from 0.
std::int32_t Number(std::int32_t index) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + 1u); }

// Counts entries by asking for numbers 1, 2, 3, ... until a call answers no name; a
// call that fails (a missing function, a script error) also ends the count, so that
// its error box is shown once. The result is one more than the entries found.
template <class Ask> std::int32_t CountUntilNoName(Ask ask) {
    // With names for 1 and 2 and none for 3 this returns 3; with no entries at all it returns 1.
    // The name is made anew on each turn, so one left from the previous call cannot pass for an
    // answer.
    for (std::int32_t n = 1;; ++n) {
        std::optional<std::string> name;
        if (!ask(n, name) || !name) {
            return n;
        }
    }
}

template <class Map> std::int32_t CountOf(const Map& map) { return static_cast<std::int32_t>(map.size()); }

} // namespace

CQuestMgr::CQuestMgr()
    : m_listNames{"recommend_Quest_list", "__EP_QuestList", "__LOCAL_QuestList", "event_Quest_list", "new_Quest_list"} {
    m_ready = true;
}

CQuestMgr::~CQuestMgr() = default;

bool CQuestMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CQuestMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CQuestMgr* CQuestMgr::GetInstance() { return g_instance; }

// Accepts 2 to 6, one key for each of the five names in m_listNames. The 5 has to change along
// with that list.
bool CQuestMgr::IsListKey(std::int32_t listKey) { return listKey >= kFirstListKey && listKey < kFirstListKey + 5; }

bool CQuestMgr::setQuestLuaData(CLuaHost* host) {
    // Stored before any counting, because the Count methods call the scripts through m_luaHost and
    // not through the parameter.
    m_luaHost = host;
    // Returns before the clear, so counts from an earlier load stay readable while queries that
    // need the host get their fall-backs.
    if (host == nullptr) {
        return true;
    }
    m_counts.clear();
    for (const char* script : kQuestScripts) {
        host->LoadScript(script, true, false); // a script that fails leaves out what it defines
    }
    // The counts ask the scripts once per episode, chapter and quest: after the first failed
    // query every later one fails at once, so the rest counts as empty without a box each.
    const CLuaHost::CallRun run(host);
    for (std::size_t i = 0; i < m_listNames.size(); ++i) {
        const std::int32_t key = kFirstListKey + static_cast<std::int32_t>(i);
        const bool isTable = host->IsGlobalTable(m_listNames[i].c_str());
        // Done before the test below so that both paths start the next call with an empty stack,
        // whatever the table check may have left there.
        host->ClearStack();
        // A list without its table gets no entry in m_counts, and its episode count is then 0.
        if (!isTable) {
            continue;
        }
        auto& episodes = m_counts[key];
        const std::int32_t episodeEnd = CountEpisodes(key);
        // The end is one past the last number: an end of 4 stores episodes 1, 2 and 3. An episode
        // without chapters still gets its key, so the size of the map is the episode count.
        for (std::int32_t episode = 1; episode < episodeEnd; ++episode) {
            auto& chapters = episodes[episode];
            const std::int32_t chapterEnd = CountChapters(key, episode);
            for (std::int32_t chapter = 1; chapter < chapterEnd; ++chapter) {
                // Stores the limit as counted, not the number of quests: a chapter of five quests
                // holds 6.
                chapters[chapter] = CountQuests(key, episode, chapter);
            }
        }
    }
    return true;
}

// In the call format the letters before '>' are arguments and those after it results, d for a
// whole number and s for text. Only the name decides the count; the other variables are there
// because each result needs a place to go. Without a host the first question fails and the answer
// is 1, meaning no entries.
std::int32_t CQuestMgr::CountEpisodes(std::int32_t listKey) {
    return CountUntilNoName([&](std::int32_t n, std::optional<std::string>& name) {
        int episode = 0;
        std::optional<std::string> picture;
        return m_luaHost != nullptr &&
               m_luaHost->CallFunction("queryEpisode", "dd>dss", listKey, n, &episode, &name, &picture);
    });
}

std::int32_t CQuestMgr::CountChapters(std::int32_t listKey, std::int32_t episode) {
    return CountUntilNoName([&](std::int32_t n, std::optional<std::string>& name) {
        int episodeAnswer = 0;
        int chapterAnswer = 0;
        return m_luaHost != nullptr && m_luaHost->CallFunction("queryChapter", "ddd>dds", listKey, episode, n,
                                                               &episodeAnswer, &chapterAnswer, &name);
    });
}

std::int32_t CQuestMgr::CountQuests(std::int32_t listKey, std::int32_t episode, std::int32_t chapter) {
    return CountUntilNoName([&](std::int32_t n, std::optional<std::string>& name) {
        int numbers[4] = {};
        std::optional<std::string> key;
        return m_luaHost != nullptr &&
               m_luaHost->CallFunction("queryQuest", "dddd>dddssd", listKey, episode, chapter, n, &numbers[0],
                                       &numbers[1], &numbers[2], &name, &key, &numbers[3]);
    });
}

std::int32_t CQuestMgr::GetEpisodeCount(std::int32_t listKey) const {
    auto list = m_counts.find(listKey);
    return list != m_counts.end() ? CountOf(list->second) : 0;
}

std::int32_t CQuestMgr::GetChapterCount(std::int32_t listKey, std::int32_t episodeIndex) const {
    auto list = m_counts.find(listKey);
    if (list == m_counts.end()) {
        return 0;
    }
    // Index 0 looks up key 1. Number adds in unsigned arithmetic, so the largest index does not
    // overflow a signed value but becomes a key that is not stored.
    auto episode = list->second.find(Number(episodeIndex));
    return episode != list->second.end() ? CountOf(episode->second) : 0;
}

std::int32_t CQuestMgr::GetQuestLimit(std::int32_t listKey, std::int32_t episodeIndex,
                                      std::int32_t chapterIndex) const {
    auto list = m_counts.find(listKey);
    if (list == m_counts.end()) {
        return 0;
    }
    auto episode = list->second.find(Number(episodeIndex));
    if (episode == list->second.end()) {
        return 0;
    }
    auto chapter = episode->second.find(Number(chapterIndex));
    // A stored chapter without quests holds 1, so 0 means that the chapter was not stored.
    return chapter != episode->second.end() ? chapter->second : 0;
}

SQuestEntryInfo CQuestMgr::GetEpisodeInfo(std::int32_t listKey, std::int32_t episodeIndex) {
    SQuestEntryInfo info;
    if (!IsListKey(listKey) || m_luaHost == nullptr) {
        return info;
    }
    const std::int32_t asked = Number(episodeIndex);
    int episode = 0;
    std::optional<std::string> name;
    std::optional<std::string> picture;
    // The order matters: name and number are looked at only after the call has succeeded. An
    // answer that carries another episode number is treated like no answer.
    if (!m_luaHost->CallFunction("queryEpisode", "dd>dss", listKey, asked, &episode, &name, &picture) || !name ||
        episode != asked) {
        return info;
    }
    info.name = *name;
    // A missing picture does not spoil the entry; the name stays and only this text becomes
    // "Error".
    info.secondText = picture.value_or(kErrorText);
    return info;
}

SQuestEntryInfo CQuestMgr::GetChapterInfo(std::int32_t listKey, std::int32_t episodeIndex, std::int32_t chapterIndex) {
    SQuestEntryInfo info;
    if (!IsListKey(listKey) || m_luaHost == nullptr) {
        return info;
    }
    const std::int32_t askedEpisode = Number(episodeIndex);
    const std::int32_t askedChapter = Number(chapterIndex);
    int episode = 0;
    int chapter = 0;
    std::optional<std::string> name;
    if (!m_luaHost->CallFunction("queryChapter", "ddd>dds", listKey, askedEpisode, askedChapter, &episode, &chapter,
                                 &name) ||
        !name || episode != askedEpisode || chapter != askedChapter) {
        return info;
    }
    info.name = *name;
    return info;
}

SQuestEntryInfo CQuestMgr::GetQuestInfo(std::int32_t listKey, std::int32_t episodeIndex, std::int32_t chapterIndex,
                                        std::int32_t questIndex) {
    SQuestEntryInfo info;
    if (!IsListKey(listKey) || m_luaHost == nullptr) {
        return info;
    }
    const std::int32_t askedEpisode = Number(episodeIndex);
    const std::int32_t askedQuest = Number(questIndex);
    int episode = 0;
    int unused = 0;
    int quest = 0;
    int questId = 0;
    std::optional<std::string> title;
    std::optional<std::string> key;
    // The episode and quest numbers must come back as asked. The second number goes to unused and
    // takes no part in the check.
    if (!m_luaHost->CallFunction("queryQuest", "dddd>dddssd", listKey, askedEpisode, Number(chapterIndex), askedQuest,
                                 &episode, &unused, &quest, &title, &key, &questId) ||
        !title || episode != askedEpisode || quest != askedQuest) {
        return info;
    }
    info.name = *title;
    info.secondText = key.value_or(kErrorText);
    info.questId = questId;
    // emplace leaves an existing entry alone, so a later answer for the same id is returned to the
    // caller but does not replace the stored texts.
    m_titles.emplace(questId, info.name);
    m_keys.emplace(questId, info.secondText);
    return info;
}

std::string CQuestMgr::GetQuestTitle(std::int32_t questId) const {
    auto it = m_titles.find(questId);
    return it != m_titles.end() ? it->second : kErrorText;
}

std::string CQuestMgr::GetQuestKey(std::int32_t questId) const {
    auto it = m_keys.find(questId);
    return it != m_keys.end() ? it->second : kErrorText;
}

SQuestDetail CQuestMgr::QueryQuestID(std::int32_t questId) {
    const std::string key = GetQuestKey(questId);
    // Covers an id never answered by GetQuestInfo as well as a quest whose script gave no key,
    // since "Error" was then stored as its key.
    if (key == kErrorText || m_luaHost == nullptr) {
        return SQuestDetail();
    }
    SQuestDetail detail;
    // Optional, so that a missing name can be told from an empty one; without it the whole answer
    // is refused.
    std::optional<std::string> npcName;
    // The script answers 20 values. The 15th and the last are received here and in droppedNumber
    // only to keep the others in position.
    std::string dropped;
    int droppedNumber = 0;
    if (!m_luaHost->CallFunction("queryQuestID", "sd>sssddsssddssssssssdd", key, questId, &npcName, &detail.npcTarget,
                                 &detail.npcSprite, &detail.npcX, &detail.npcY, &detail.npc2Name, &detail.npc2Target,
                                 &detail.npc2Sprite, &detail.npc2X, &detail.npc2Y, &detail.extraTextA,
                                 &detail.extraTextB, &detail.title, &detail.description, &dropped,
                                 &detail.huntTargets[0], &detail.huntTargets[1], &detail.huntTargets[2],
                                 &detail.timeLimit, &droppedNumber) ||
        !npcName) {
        // A fresh object rather than detail, which the call may already have filled in part.
        return SQuestDetail();
    }
    detail.npcName = *npcName;
    detail.valid = true;
    return detail;
}
