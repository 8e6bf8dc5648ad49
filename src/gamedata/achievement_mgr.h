// The achievement definitions of "system\Achievement_list.lub": per achievement id its
// texts, score, rewards, objective lines, display type and icon, and which ids the
// achievement window shows under each tab and sub-tab. Filled once, when the manager is
// made; read by the achievement windows, the achievement packets and the game state.
// The player's progress is the game state's.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SAchieveReward {
    std::int32_t item = -1;
    std::int32_t title = -1;
    std::int32_t buff = -1;

    // True when one of the three is above 0 (0 is no reward, like -1).
    bool HasAny() const { return item > 0 || title > 0 || buff > 0; }
};

struct SAchieveResource {
    std::string text;
    std::int32_t goal = 0;
    std::int32_t linkId = -1; // the achievement a click opens; -1 none
};

struct SAchieveInfo {
    std::string name;
    std::string summary;
    std::string content;
    std::int32_t score = 0;
    SAchieveReward reward;
    std::vector<SAchieveResource> resources; // in load order, no two with the same text
    std::int32_t uiType = 0;                 // 0: check items, 1: counters towards their goals
    std::string iconName;
};

class CAchievementMgr {
public:
    // What an insertion answers: true and "good", or false and why nothing was stored.
    using Result = std::pair<bool, std::string>;

    CAchievementMgr();
    virtual ~CAchievementMgr();

    // Makes the manager and loads the file. False when one exists already, or when the
    // load fails; a manager whose load failed stays, empty, so that readers find an
    // answer for every id.
    static bool CreateInstance();
    static void DestroyInstance();
    static CAchievementMgr* GetInstance();

    // Runs the data file; true only when its "main" reports success.
    bool LoadAchievementList();

    // A tab key is tab * 10 + sub-tab.
    std::int32_t MakeTabKey(std::int32_t tab, std::int32_t subTab) const { return tab * subTabCount + subTab; }
    void SplitTabKey(std::int32_t key, std::int32_t& tab, std::int32_t& subTab) const;

    Result InsertAchieveInfo(std::int32_t id, const std::string& name, const std::string& summary,
                             const std::string& content, std::int32_t score);
    Result InsertAchieveResource(std::int32_t id, const std::string& text, std::int32_t goal, std::int32_t linkId);
    Result InsertAchieveRewardItem(std::int32_t id, std::int32_t item);
    Result InsertAchieveRewardTitle(std::int32_t id, std::int32_t title);
    Result InsertAchieveRewardBuff(std::int32_t id, std::int32_t buff);
    Result InsertAchieveUIType(std::int32_t id, std::int32_t uiType, const std::string& iconName);
    // Places the id under the tab and sub-tab; it need not have a record.
    Result SetAchieveTab(std::int32_t id, std::int32_t tab, std::int32_t subTab);

    // Copies of the record and its fields; an id without record answers false (the
    // record left as it was), "", -1 or false.
    bool GetAchieveInfo(SAchieveInfo& info, std::int32_t id) const;
    std::string GetAchieveName(std::int32_t id) const;
    std::int32_t GetRewardTitle(std::int32_t id) const;
    bool HasReward(std::int32_t id) const;

    // The records of a tab's sub-tab (-1: all ten sub-tabs), by id. A listed id without
    // record gets a default one. False, with what was collected so far, when an id
    // stands in two of the lists visited.
    bool CollectTabAchievements(std::map<std::int32_t, SAchieveInfo>& out, std::int32_t tab, std::int32_t subTab);
    // Counts over a tab's sub-tab (-1: all ten); tab 0 counts every record. An id counts
    // once per list it stands in.
    std::int32_t GetAchieveCount(std::int32_t tab, std::int32_t subTab) const;
    // The same selection, counting the achievements the player has completed.
    std::int32_t GetCompletedCount(std::int32_t tab, std::int32_t subTab) const;
    // The tab and sub-tab of the first list (by key) holding the id; false leaves them as they were.
    bool FindAchieveTab(std::int32_t id, std::int32_t& tab, std::int32_t& subTab) const;

    bool IsOk() const { return valid != 0; }

private:
    const SAchieveInfo* Find(std::int32_t id) const;
    // The lists of a tab's sub-tab, or of its ten sub-tabs for -1; absent lists are skipped.
    std::vector<const std::vector<std::int32_t>*> SelectLists(std::int32_t tab, std::int32_t subTab) const;
    Result SetReward(std::int32_t id, std::int32_t SAchieveReward::*field, std::int32_t value);

    std::uint8_t valid = 0;
    std::int32_t subTabCount = 10;
    std::map<std::int32_t, SAchieveInfo> infoMap;
    std::map<std::int32_t, std::vector<std::int32_t>> tabMap;
};
