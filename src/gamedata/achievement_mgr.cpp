/*
 * Runs a Lua data file whose calls arrive in the callbacks below, which check and convert the
 * arguments and hand them to the manager through g_instance. The manager keeps records by id in
 * infoMap and lists of ids by tab key in tabMap, and its Result travels back to the script as the
 * call's answer. A record has to be inserted before its resources, rewards and display type, while
 * a tab entry may name an id without one. The queries read either map alone or walk the tab lists
 * and look up each id.
 */
#include "gamedata/achievement_mgr.h"

#include <lua.hpp>

#include <algorithm>

#include "foundation/n_temp_string.h"
#include "foundation/singleton_instance.h"
#include "gamedata/lua_data_loader.h"
#include "state/game_state.h"

namespace {

// The callbacks receive just the Lua state, so this pointer is their way to the manager.
CAchievementMgr* g_instance = nullptr;

// Shared by the insertions that add to an existing record; the id fills the %d.
constexpr const char* kNotFound = "achievement info [%d] cannot be find";

// The argument types a callback expects, each with the text it answers when the script
// passed something else.
struct Argument {
    // True asks for a number, false for a string.
    bool isNumber;
    const char* typeError;
};

// Checks the arguments in order; the first that does not fit answers its text.
template <std::size_t N> bool CheckArguments(lua_State* state, const Argument (&arguments)[N], const char** error) {
    // The count comes from the array itself, so a table needs one entry per script argument, in
    // the script's order.
    constexpr int n = static_cast<int>(N);
    for (int i = 0; i < n; ++i) {
        // Lua numbers arguments from 1, the array from 0, hence i + 1.
        const bool fits = arguments[i].isNumber ? LuaDataIsNumber(state, i + 1, n) : LuaDataIsString(state, i + 1, n);
        if (!fits) {
            *error = arguments[i].typeError;
            return false;
        }
    }
    return true;
}

// A text argument, up to its first zero byte.
std::string Text(lua_State* state, int argument, int count) {
    std::string text = LuaDataString(state, argument, count);
    // When there is no zero byte, find gives npos, the largest size value, and min keeps the whole
    // length. Five bytes with a zero at index 2 are cut to 2; "abc" stays at 3.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

int Answer(lua_State* state, const CAchievementMgr::Result& result, const char* prefix) {
    if (result.first) {
        return LuaDataAnswer(state, true, "good");
    }
    // The prefix carries a %s for the reason, so a repeated id 7 reads "InsertAchieveInfo :
    // duplicate achievement info [7]".
    return LuaDataAnswer(state, false, FormatTempString(prefix, result.second.c_str()));
}

// Without a manager there is nothing to store into; the script hears success, as it
// would have for a call that stored its record.
int NoManager(lua_State* state) { return LuaDataAnswer(state, true, "good"); }

// InsertAchieveInfo(id, name, summary, content, score)
int LuaInsertAchieveInfo(lua_State* state) {
    static const Argument kArguments[] = {{true, "argment 1nd is must number"},
                                          {false, "argment 2th is must string"},
                                          {false, "argment 3th is must string"},
                                          {false, "argment 4th is must string"},
                                          {true, "argment 5th is must number"}};
    // Has to equal the number of entries in kArguments: CheckArguments takes its count from the
    // array, but the reads below use this one.
    constexpr int n = 5;
    const char* error = nullptr;
    // Checked before the manager is looked for, so a wrong argument is reported even when there is
    // nothing to store into.
    if (!CheckArguments(state, kArguments, &error)) {
        return LuaDataAnswer(state, false, error);
    }
    if (g_instance == nullptr) {
        return NoManager(state);
    }
    return Answer(state,
                  g_instance->InsertAchieveInfo(LuaDataInt(state, 1, n), Text(state, 2, n), Text(state, 3, n),
                                                Text(state, 4, n), LuaDataInt(state, 5, n)),
                  "InsertAchieveInfo : %s");
}

// InsertAchieveResource(id, text, goal, linkId)
int LuaInsertAchieveResource(lua_State* state) {
    static const Argument kArguments[] = {{true, "argment 1th is must number"},
                                          {false, "argment 2th is must string"},
                                          {true, "argment 3th is must number"},
                                          {true, "argment 4th is must number"}};
    constexpr int n = 4;
    const char* error = nullptr;
    if (!CheckArguments(state, kArguments, &error)) {
        return LuaDataAnswer(state, false, error);
    }
    if (g_instance == nullptr) {
        return NoManager(state);
    }
    return Answer(state,
                  g_instance->InsertAchieveResource(LuaDataInt(state, 1, n), Text(state, 2, n), LuaDataInt(state, 3, n),
                                                    LuaDataInt(state, 4, n)),
                  "InsertAchieveResource : %s");
}

using RewardSetter = CAchievementMgr::Result (CAchievementMgr::*)(std::int32_t, std::int32_t);

// The three reward callbacks: (id, value).
int InsertReward(lua_State* state, RewardSetter setter, const char* prefix) {
    static const Argument kArguments[] = {{true, "argment 1th is must number"}, {true, "argment 2th is must number"}};
    constexpr int n = 2;
    const char* error = nullptr;
    if (!CheckArguments(state, kArguments, &error)) {
        return LuaDataAnswer(state, false, error);
    }
    if (g_instance == nullptr) {
        return NoManager(state);
    }
    // The setter is a pointer to a member function, so it has to be called on an instance; the
    // null test above must come first.
    return Answer(state, (g_instance->*setter)(LuaDataInt(state, 1, n), LuaDataInt(state, 2, n)), prefix);
}

// A Lua callback takes nothing but the state, so each reward has its own small function that fixes
// the setter and the error prefix.
int LuaInsertAchieveRewardItem(lua_State* state) {
    return InsertReward(state, &CAchievementMgr::InsertAchieveRewardItem, "InsertAchieveRewardItem : %s");
}

int LuaInsertAchieveRewardTitle(lua_State* state) {
    return InsertReward(state, &CAchievementMgr::InsertAchieveRewardTitle, "InsertAchieveRewardTitle : %s");
}

int LuaInsertAchieveRewardBuff(lua_State* state) {
    return InsertReward(state, &CAchievementMgr::InsertAchieveRewardBuff, "InsertAchieveRewardBuff : %s");
}

// InsertAchieveUIType(id, uiType, iconName)
int LuaInsertAchieveUIType(lua_State* state) {
    static const Argument kArguments[] = {{true, "argment 1th is must number"},
                                          {true, "argment 2th is must number"},
                                          {false, "argment 3th is must string"}};
    constexpr int n = 3;
    const char* error = nullptr;
    if (!CheckArguments(state, kArguments, &error)) {
        return LuaDataAnswer(state, false, error);
    }
    if (g_instance == nullptr) {
        return NoManager(state);
    }
    return Answer(state,
                  g_instance->InsertAchieveUIType(LuaDataInt(state, 1, n), LuaDataInt(state, 2, n), Text(state, 3, n)),
                  "InsertAchieveUIType : %s");
}

// SetAchieveIDByTab(id, tab, subTab)
int LuaSetAchieveIDByTab(lua_State* state) {
    static const Argument kArguments[] = {{true, "argment 1nd is must number"},
                                          {true, "argment 2th is must number"},
                                          {true, "argment 3th is must number"}};
    constexpr int n = 3;
    const char* error = nullptr;
    if (!CheckArguments(state, kArguments, &error)) {
        return LuaDataAnswer(state, false, error);
    }
    if (g_instance == nullptr) {
        return NoManager(state);
    }
    // The error prefix is the manager's method name, which differs from the name the script calls,
    // SetAchieveIDByTab.
    return Answer(state,
                  g_instance->SetAchieveTab(LuaDataInt(state, 1, n), LuaDataInt(state, 2, n), LuaDataInt(state, 3, n)),
                  "SetAchieveTab : %s");
}

// The format must hold exactly one %d. The text ends up in the result's own string, which Answer
// later formats again behind its prefix.
CAchievementMgr::Result Fail(const char* format, std::int32_t id) { return {false, FormatTempString(format, id)}; }

const CAchievementMgr::Result kGood{true, "good"};

} // namespace

// IsOk is true from here on. Loading does not touch the flag, so a manager left empty by a failed
// load still reports true.
CAchievementMgr::CAchievementMgr() { valid = 1; }

CAchievementMgr::~CAchievementMgr() = default;

bool CAchievementMgr::CreateInstance() {
    // The instance has to exist before the file runs: with g_instance null the callbacks would
    // answer "good" and store nothing.
    if (!CreateSingletonInstance(g_instance)) {
        return false;
    }
    if (!g_instance->LoadAchievementList()) {
        // Readers reach the manager without testing for it: an empty one answers them all.
        g_instance->infoMap.clear();
        // A load can fail after part of the data was stored. Both maps are emptied together, since
        // tab lists left behind would name ids whose records are gone.
        g_instance->tabMap.clear();
        return false;
    }
    return true;
}

void CAchievementMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CAchievementMgr* CAchievementMgr::GetInstance() { return g_instance; }

// The maps are not emptied first, so running the file again on a filled manager makes
// InsertAchieveInfo refuse the ids it already holds.
bool CAchievementMgr::LoadAchievementList() {
    // The quoted names are those the script calls, so they must stay in step with the data file.
    return LoadLuaDataFile("system\\Achievement_list.lub", "CAchievementMgr",
                           {{"InsertAchieveInfo", LuaInsertAchieveInfo},
                            {"InsertAchieveResource", LuaInsertAchieveResource},
                            {"InsertAchieveRewardItem", LuaInsertAchieveRewardItem},
                            {"InsertAchieveRewardTitle", LuaInsertAchieveRewardTitle},
                            {"InsertAchieveRewardBuff", LuaInsertAchieveRewardBuff},
                            {"InsertAchieveUIType", LuaInsertAchieveUIType},
                            {"SetAchieveIDByTab", LuaSetAchieveIDByTab}},
                           LuaDataErrorForm::Formatted);
}

// Undoes MakeTabKey for tabs from 0 and sub-tabs 0 to 9: tab 3, sub-tab 4 gives key 34, which
// splits into 3 and 4. Neither method checks the range; sub-tab 12 of tab 3 would give 42 and read
// back as tab 4, sub-tab 2.
void CAchievementMgr::SplitTabKey(std::int32_t key, std::int32_t& tab, std::int32_t& subTab) const {
    tab = key / subTabCount;
    subTab = key % subTabCount;
}

CAchievementMgr::Result CAchievementMgr::InsertAchieveInfo(std::int32_t id, const std::string& name,
                                                           const std::string& summary, const std::string& content,
                                                           std::int32_t score) {
    // The first record of an id stays; a repeated one is refused, not merged.
    if (infoMap.count(id) != 0) {
        return Fail("duplicate achievement info [%d]", id);
    }
    // Rewards start at -1, the resource list empty and the display type at 0, until later calls
    // for the same id fill them.
    SAchieveInfo info;
    info.name = name;
    info.summary = summary;
    info.content = content;
    info.score = score;
    // The strings are moved into the map, so info must not be read after this.
    if (!infoMap.emplace(id, std::move(info)).second) {
        return Fail("achievement info [%d] insert fail", id);
    }
    return kGood;
}

CAchievementMgr::Result CAchievementMgr::InsertAchieveResource(std::int32_t id, const std::string& text,
                                                               std::int32_t goal, std::int32_t linkId) {
    auto it = infoMap.find(id);
    if (it == infoMap.end()) {
        return Fail(kNotFound, id);
    }
    std::vector<SAchieveResource>& resources = it->second.resources;
    // Only the text decides what counts as a duplicate: the same text with another goal or link is
    // refused too.
    if (std::any_of(resources.begin(), resources.end(), [&](const SAchieveResource& r) { return r.text == text; })) {
        return Fail("achievement info [%d] - resource info already exist", id);
    }
    resources.push_back({text, goal, linkId});
    return kGood;
}

// The member pointer names which reward field to write, so one lookup and one error path serve all
// three setters. A later call overwrites the earlier value and still answers "good", unlike the
// insertions that refuse duplicates.
CAchievementMgr::Result CAchievementMgr::SetReward(std::int32_t id, std::int32_t SAchieveReward::*field,
                                                   std::int32_t value) {
    auto it = infoMap.find(id);
    if (it == infoMap.end()) {
        return Fail(kNotFound, id);
    }
    it->second.reward.*field = value;
    return kGood;
}

CAchievementMgr::Result CAchievementMgr::InsertAchieveRewardItem(std::int32_t id, std::int32_t item) {
    return SetReward(id, &SAchieveReward::item, item);
}

CAchievementMgr::Result CAchievementMgr::InsertAchieveRewardTitle(std::int32_t id, std::int32_t title) {
    return SetReward(id, &SAchieveReward::title, title);
}

CAchievementMgr::Result CAchievementMgr::InsertAchieveRewardBuff(std::int32_t id, std::int32_t buff) {
    return SetReward(id, &SAchieveReward::buff, buff);
}

CAchievementMgr::Result CAchievementMgr::InsertAchieveUIType(std::int32_t id, std::int32_t uiType,
                                                             const std::string& iconName) {
    auto it = infoMap.find(id);
    if (it == infoMap.end()) {
        return Fail(kNotFound, id);
    }
    // Type and icon are replaced together on each call, so the last call for an id wins.
    it->second.uiType = uiType;
    it->second.iconName = iconName;
    return kGood;
}

CAchievementMgr::Result CAchievementMgr::SetAchieveTab(std::int32_t id, std::int32_t tab, std::int32_t subTab) {
    // Indexing creates an empty list when the key is new, so the first id of a sub-tab needs no
    // separate step.
    std::vector<std::int32_t>& ids = tabMap[MakeTabKey(tab, subTab)];
    // Only this one list is searched. The same id may also stand under another sub-tab, which
    // makes CollectTabAchievements answer false when it visits both.
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
        return Fail("duplicate achievement tab number info [%d]", id);
    }
    ids.push_back(id);
    return kGood;
}

// The pointer leads into infoMap. Adding other records leaves it valid, since std::map does not
// move its entries, but clearing the map or destroying the manager ends it.
const SAchieveInfo* CAchievementMgr::Find(std::int32_t id) const {
    auto it = infoMap.find(id);
    return it != infoMap.end() ? &it->second : nullptr;
}

bool CAchievementMgr::GetAchieveInfo(SAchieveInfo& info, std::int32_t id) const {
    const SAchieveInfo* found = Find(id);
    if (found == nullptr) {
        return false;
    }
    info = *found;
    return true;
}

std::string CAchievementMgr::GetAchieveName(std::int32_t id) const {
    const SAchieveInfo* info = Find(id);
    return info != nullptr ? info->name : std::string();
}

std::int32_t CAchievementMgr::GetRewardTitle(std::int32_t id) const {
    const SAchieveInfo* info = Find(id);
    // A record whose title was never set also gives -1, so this value does not tell whether the id
    // is known.
    return info != nullptr ? info->reward.title : -1;
}

bool CAchievementMgr::HasReward(std::int32_t id) const {
    const SAchieveInfo* info = Find(id);
    return info != nullptr && info->reward.HasAny();
}

std::vector<const std::vector<std::int32_t>*> CAchievementMgr::SelectLists(std::int32_t tab,
                                                                           std::int32_t subTab) const {
    std::vector<const std::vector<std::int32_t>*> lists;
    // One sub-tab makes a range of one; -1 makes it 0 to 9. Tab 2 with -1 thus looks up keys 20 to
    // 29, and tab 2 with 3 only key 23.
    const std::int32_t first = subTab != -1 ? subTab : 0;
    const std::int32_t last = subTab != -1 ? subTab : subTabCount - 1;
    for (std::int32_t sub = first; sub <= last; ++sub) {
        auto it = tabMap.find(MakeTabKey(tab, sub));
        if (it != tabMap.end()) {
            // Points at the list inside tabMap without copying it, so the result is meant to be
            // used while the map entries remain.
            lists.push_back(&it->second);
        }
    }
    return lists;
}

// Not const because looking up a listed id without a record adds a default one to infoMap. That
// record stays: Find then succeeds for the id, and the count for tab 0 grows by one.
bool CAchievementMgr::CollectTabAchievements(std::map<std::int32_t, SAchieveInfo>& out, std::int32_t tab,
                                             std::int32_t subTab) {
    out.clear();
    for (const std::vector<std::int32_t>* ids : SelectLists(tab, subTab)) {
        for (std::int32_t id : *ids) {
            const SAchieveInfo& info = infoMap[id]; // a listed id without record gets a default one
            // The output is keyed by id, so a second list holding the same id fails to insert and
            // ends the collection.
            if (!out.emplace(id, info).second) {
                return false;
            }
        }
    }
    return true;
}

std::int32_t CAchievementMgr::GetAchieveCount(std::int32_t tab, std::int32_t subTab) const {
    // Tab 0 stands for everything here and ignores the sub-tab, whereas CollectTabAchievements
    // treats it as an ordinary tab with keys 0 to 9.
    if (tab == 0) {
        return static_cast<std::int32_t>(infoMap.size());
    }
    std::size_t count = 0;
    for (const std::vector<std::int32_t>* ids : SelectLists(tab, subTab)) {
        count += ids->size();
    }
    return static_cast<std::int32_t>(count);
}

std::int32_t CAchievementMgr::GetCompletedCount(std::int32_t tab, std::int32_t subTab) const {
    // Progress is read from the game state at each call, so the count follows it without any cache
    // here. Only the value 1 counts as completed.
    auto completed = [](std::int32_t id) { return g_gameState.GetIdRecord(id).completed == 1; };
    std::int32_t count = 0;
    if (tab == 0) {
        for (const auto& entry : infoMap) {
            count += completed(entry.first) ? 1 : 0;
        }
        return count;
    }
    // An id standing in two visited lists is counted twice, just as in GetAchieveCount, so the two
    // figures can be set against each other.
    for (const std::vector<std::int32_t>* ids : SelectLists(tab, subTab)) {
        count += static_cast<std::int32_t>(std::count_if(ids->begin(), ids->end(), completed));
    }
    return count;
}

bool CAchievementMgr::FindAchieveTab(std::int32_t id, std::int32_t& tab, std::int32_t& subTab) const {
    // The map runs through its keys in ascending order: an id listed under keys 31 and 12 is
    // reported as tab 1, sub-tab 2.
    for (const auto& [key, ids] : tabMap) {
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            SplitTabKey(key, tab, subTab);
            return true;
        }
    }
    return false;
}
