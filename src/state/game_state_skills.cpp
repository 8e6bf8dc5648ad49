// The skill lists the server reports (guild, player, homunculus, mercenary, the skill tree's
// pages and the skills outside the tree), their look-ups, and the identity setters.
#include <algorithm>
#include <cstring>

#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "gamedata/skill_queries.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using SkillList = std::list<SSkillRecord>;

// Gives an iterator into the list itself so that callers can change the entry in place; they must
// compare it with end() first.
SkillList::iterator FindSkill(SkillList& list, int skillId) {
    return std::find_if(list.begin(), list.end(),
                        [skillId](const SSkillRecord& record) { return record.skillId == skillId; });
}

// Returns a copy, so changing the result does not reach the list. An unknown id yields a default
// record rather than an error.
SSkillRecord CopyOrDefault(const SkillList& list, int skillId) {
    auto it = std::find_if(list.begin(), list.end(),
                           [skillId](const SSkillRecord& record) { return record.skillId == skillId; });
    return it != list.end() ? *it : SSkillRecord();
}

SSkillRecord CopyAt(const SkillList& list, int index) {
    // The negative test has to precede the cast, which would turn -1 into a huge unsigned value.
    // The list is walked from its start, so the cost grows with the index.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return SSkillRecord();
    }
    return *std::next(list.begin(), index);
}

// Level, cost, upgradable flag and range, and the type when asked.
void CopyUpdateFields(SSkillRecord& to, const SSkillRecord& from, bool withType) {
    if (withType) {
        to.kind = from.kind;
    }
    // The validity flag and the tree position are not copied, so an entry in the skill tree keeps
    // its place when the server reports a new level.
    to.level = from.level;
    to.cost = from.cost;
    to.upgradable = from.upgradable;
    to.range = from.range;
}

// Updates the entry of the record's id, else appends the record; true when appended.
bool UpdateOrAppend(SkillList& list, const SSkillRecord& record, bool withType) {
    auto it = FindSkill(list, record.skillId);
    if (it != list.end()) {
        CopyUpdateFields(*it, record, withType);
        return false;
    }
    list.push_back(record);
    return true;
}

void Refresh(int windowId) { GetGameStateWindows().SendToWindow(windowId, UIM_REFRESHITEMS, 0); }

// "악세사리\여\여_모히칸" and "악세사리\남\남_모히칸" (accessory, female/male, mohican)
constexpr const char* kMohicanFemale = "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE\\\xBF\xA9\\\xBF\xA9_\xB8\xF0\xC8\xF7\xC4\xAD";
constexpr const char* kMohicanMale = "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE\\\xB3\xB2\\\xB3\xB2_\xB8\xF0\xC8\xF7\xC4\xAD";

} // namespace

// Leaves the type of a guild skill already listed as it was; a new one is appended whole.
bool CGameState::SetGuildSkill(const SSkillRecord& record) { return UpdateOrAppend(m_guildSkills, record, false); }

bool CGameState::SetHomunSkill(const SSkillRecord& record, bool refresh) {
    // The list changes before the refresh, so windows that redraw on the message read the new
    // record.
    const bool appended = UpdateOrAppend(m_homunSkills, record, true);
    if (refresh) {
        RefreshSkillListAndShortCut();
    }
    return appended;
}

bool CGameState::SetMercSkill(const SSkillRecord& record, bool refresh) {
    const bool appended = UpdateOrAppend(m_mercSkills, record, true);
    if (refresh) {
        RefreshSkillList2AndShortCut();
    }
    return appended;
}

bool CGameState::AddSkill(const SSkillRecord& record, bool refresh) {
    // Passes true whatever the caller asked, so windows may be refreshed here already. The
    // caller's flag governs the refresh below, which follows the change to the player list.
    UpdateSkillTree(record, true);
    const bool appended = UpdateOrAppend(m_playerSkills, record, true);
    if (refresh) {
        RefreshSkillWnds();
    }
    return appended;
}

// Differs from AddSkill in one point: a player entry that already exists keeps its type. The tree
// entry takes the type in both cases.
bool CGameState::UpdateSkill(const SSkillRecord& record, bool refresh) {
    UpdateSkillTree(record, true);
    const bool appended = UpdateOrAppend(m_playerSkills, record, false);
    if (refresh) {
        RefreshSkillWnds();
    }
    return appended;
}

// Routes a record to its entry in the tree, or to the extra skills when no page holds the id. A
// record that is not valid and has no tree entry is dropped.
void CGameState::UpdateSkillTree(const SSkillRecord& record, bool refresh) {
    SSkillRecord* entry = FindTreeSkill(record.skillId);
    if (entry == nullptr) {
        if (record.valid != 0) {
            SetExtraSkill(record, refresh);
        }
        return;
    }
    CopyUpdateFields(*entry, record, true);
    if (record.level != 0 && QueryIsLevelUseSkill(record.skillId)) {
        // Keeps the chosen use level within 1 and the learned level. With level 5 learned, a
        // stored 3 stays, while 0 (nothing chosen yet) and 7 both become 5. A learned level of 0
        // skips this, so the old choice is kept.
        const int useLevel = GetSkillUseLevel(record.skillId);
        if (useLevel <= 0 || useLevel > record.level) {
            SetSkillUseLevel(record.skillId, record.level);
        }
    }
    if (refresh) {
        RefreshSkillWnds();
    }
}

// Updates a skill outside the tree or appends it if valid. The refresh flag acts on the update
// path alone; after an append, the caller has to refresh.
void CGameState::SetExtraSkill(const SSkillRecord& record, bool refresh) {
    auto it = FindSkill(m_extraSkills, record.skillId);
    if (it != m_extraSkills.end()) {
        CopyUpdateFields(*it, record, true);
        if (refresh) {
            RefreshSkillWnds();
        }
        return;
    }
    if (record.valid != 0) {
        SSkillRecord extra = record;
        // A cell of -1 marks the skill as having no place in the tree, whatever the incoming
        // record says.
        extra.treeCell = -1;
        extra.treeValue = 0;
        m_extraSkills.push_back(extra);
    }
}

// Chooses the list by id range and falls back to the player's list. Guild and extra skills are not
// searched, so an id held only there yields a default record; GetOtherSkillRecord reads the
// extras.
SSkillRecord CGameState::GetSkillRecord(int skillId) const {
    if (IsHomunSkillId(skillId)) {
        return GetHomunSkillRecord(skillId);
    }
    if (IsMercSkillId(skillId)) {
        return GetMercSkillRecord(skillId);
    }
    return GetPlayerSkillRecord(skillId);
}

SSkillRecord CGameState::GetHomunSkillRecord(int skillId) const { return CopyOrDefault(m_homunSkills, skillId); }
SSkillRecord CGameState::GetMercSkillRecord(int skillId) const { return CopyOrDefault(m_mercSkills, skillId); }
SSkillRecord CGameState::GetPlayerSkillRecord(int skillId) const { return CopyOrDefault(m_playerSkills, skillId); }
SSkillRecord CGameState::GetOtherSkillRecord(int skillId) const { return CopyOrDefault(m_extraSkills, skillId); }
SSkillRecord CGameState::GetHomunSkillAt(int index) const { return CopyAt(m_homunSkills, index); }
SSkillRecord CGameState::GetMercSkillAt(int index) const { return CopyAt(m_mercSkills, index); }

// Returns a pointer into the page. List nodes do not move when others are added, so it stays good
// until the entry is removed or InitSkillTree clears the pages. Null means that no page has the
// id.
SSkillRecord* CGameState::FindTreeSkill(int skillId) {
    for (SkillList& page : m_skillLists) {
        auto it = FindSkill(page, skillId);
        if (it != page.end()) {
            return &*it;
        }
    }
    return nullptr;
}

void CGameState::AddTreeSkill(int page, int skillId, const std::string& name, int treeCell, int maxLevel,
                              int treeValue) {
    if (page < 0 || page >= kSkillListCount) {
        return;
    }
    // There is no check for duplicates; if an id is added twice, FindTreeSkill finds the one on
    // the earliest page, and on that page the first.
    m_skillLists[page].push_back(SSkillRecord::FromSkillTree(skillId, name, treeCell, maxLevel, treeValue));
}

void CGameState::AddTreeSkillRequirement(int skillId, int neededSkillId, int neededLevel) {
    // The skill must already have been added with AddTreeSkill, as a requirement for an unknown id
    // is ignored.
    SSkillRecord* record = FindTreeSkill(skillId);
    if (record != nullptr && record->valid != 0) {
        record->AddRequirement(neededSkillId, neededLevel);
    }
}

void CGameState::RefreshSkillWnds() {
    Refresh(WID_NEWSKILLLISTWND);
    Refresh(WID_SHORTCUTWND);
    Refresh(WID_QUIKSLOTWND);
}

// Removes the id from the first of the player, homunculus and mercenary lists that holds it and
// stops there. Guild and extra skills are tried only if none of those did. The tree pages are left
// alone.
void CGameState::DeleteSkill(int skillId) {
    const auto holds = [skillId](const SSkillRecord& record) { return record.skillId == skillId; };
    for (std::list<SSkillRecord>* list : {&m_playerSkills, &m_homunSkills, &m_mercSkills}) {
        if (std::find_if(list->begin(), list->end(), holds) != list->end()) {
            list->remove_if(holds);
            RefreshSkillWnds();
            return;
        }
    }
    m_guildSkills.remove_if(holds);
    m_extraSkills.remove_if(holds);
    RefreshSkillWnds();
}

void CGameState::RefreshSkillListAndShortCut() {
    Refresh(WID_SKILLLISTWND);
    Refresh(WID_SHORTCUTWND);
}

void CGameState::RefreshSkillList2AndShortCut() {
    Refresh(WID_SKILLLISTWND2);
    Refresh(WID_SHORTCUTWND);
}

namespace {

// The name mask: any fixed bytes will do, as long as storing and reading use the same.
char NameMaskByte(std::size_t i) { return static_cast<char>((0xA7 + 0x3D * i) & 0xFF); }

} // namespace

void CGameState::SetPlayerName(const char (&field)[kNameBufferSize]) {
    // XOR with the same byte undoes itself, so GetPlayerName can use the same mask. The first 'A'
    // (0x41) is stored as 0x41 ^ 0xA7 = 0xE6. The whole buffer is masked, padding included, so
    // that the zeros after the name come back as zeros.
    for (std::size_t i = 0; i < kNameBufferSize; ++i) {
        m_playerName[i] = static_cast<char>(field[i] ^ NameMaskByte(i));
    }
}

void CGameState::StorePlayerName(const char* name) {
    char field[kNameBufferSize] = {};
    // A null name is stored as an empty one, and a long name is cut to leave room for the
    // terminating zero.
    if (name != nullptr) {
        std::memcpy(field, name, strnlen(name, kNameBufferSize - 1));
    }
    SetPlayerName(field);
}

std::string CGameState::GetPlayerName() const {
    char name[kNameBufferSize] = {};
    // The last byte is left at zero, so the result is terminated whatever the stored field held
    // there.
    for (std::size_t i = 0; i + 1 < kNameBufferSize; ++i) {
        name[i] = static_cast<char>(m_playerName[i] ^ NameMaskByte(i));
    }
    return std::string(name, strnlen(name, kNameBufferSize - 1));
}

int CGameState::SetSex(int value) {
    // Only the lowest bit counts, so the result is 0 or 1: 2 becomes 0 and 3 becomes 1.
    m_sex = value & 1;
    return m_sex;
}

void CGameState::SetJob(int job) {
    // The job must be set before InitSkillTree, which hands m_job to the script, and the skill
    // window is updated once the tree has been rebuilt.
    m_job = job;
    RefreshEquipWnd();
    InitSkillTree();
    GetGameStateWindows().SendToWindow(WID_NEWSKILLLISTWND, UIM_UPDATE, 0);
    GetGameStateWindows().ReapplyBasicInfoLayout();
}

// The second list takes precedence, and the older table is read only when that gives -1. Without a
// Lua host the answer is -1 as well.
int CGameState::LookupInheritJob(int step) const {
    if (m_luaState == nullptr) {
        return -1;
    }
    const int second = m_luaState->GetTableInt("JOB_INHERIT_LIST2", 0, step);
    return second != -1 ? second : m_luaState->GetTableInt("JobInheritTable", 0, step);
}

// Rebuilds the tree for the current job by script. The script function GetInheritJob gives the
// number of steps, and InitSkillTreeView is then called once per step.
void CGameState::InitSkillTree() {
    if (m_luaState == nullptr || !m_luaState->IsGlobalFunction("GetInheritJob")) {
        return;
    }
    // Starting at -1 means that a call which leaves the count unset is treated like a failed one.
    // The pages are cleared only after this test, so a failure here keeps the old tree.
    int count = -1;
    if (!m_luaState->CallFunction("GetInheritJob", "d>d", m_job, &count) || count == -1) {
        return;
    }
    for (SkillList& page : m_skillLists) {
        page.clear();
    }
    m_extraSkills.clear();
    const bool canInit = m_luaState->IsGlobalFunction("InitSkillTreeView");
    // The first failed step ends the tree's making.
    const CLuaHost::CallRun run(m_luaState);
    // Runs from the last step down to 1, so a count of 3 visits 3, 2, 1. A count of 0 leaves an
    // empty tree, as does a missing InitSkillTreeView.
    for (int step = count; step >= 1 && canInit && !run.Failed(); --step) {
        const int job = LookupInheritJob(step);
        // The whole && chain is the condition of ?:, so more is 1 only if this job and the next
        // step's are both nonzero and this job is neither 4218 nor 4220.
        const int more = job != 0 && LookupInheritJob(step + 1) != 0 && job != 4218 && job != 4220 ? 1 : 0;
        m_luaState->CallFunction("InitSkillTreeView", "dd", job, more);
    }
}

void CGameState::SetBodyOverride(int value, int layer) {
    if (layer >= 0 && layer <= 2) {
        m_playerSpriteJobs[layer] = value;
    }
}

// The highest layer that is set wins, with -1 meaning unset: {5, 7, -1} gives 7, and {5, -1, -1}
// gives 5. If all three are unset, the result is -1.
int CGameState::GetBodyOverride() const {
    if (m_playerSpriteJobs[2] != -1) {
        return m_playerSpriteJobs[2];
    }
    return m_playerSpriteJobs[1] != -1 ? m_playerSpriteJobs[1] : m_playerSpriteJobs[0];
}

void CGameState::ResetPlayerSpriteJobs(bool layer2, bool layer1, bool layer0) {
    if (layer2) {
        m_playerSpriteJobs[2] = -1;
    }
    if (layer1) {
        m_playerSpriteJobs[1] = -1;
    }
    if (layer0) {
        m_playerSpriteJobs[0] = -1;
    }
}

void CGameState::AddPendingNameId(int id) {
    // Each id is held once, so the single erase in DeliverPendingName is enough to settle it.
    if (std::find(m_pendingNameIds.begin(), m_pendingNameIds.end(), id) == m_pendingNameIds.end()) {
        m_pendingNameIds.push_back(id);
    }
}

void CGameState::DeliverPendingName(int id, const std::string& name) {
    auto it = std::find(m_pendingNameIds.begin(), m_pendingNameIds.end(), id);
    // An empty name leaves the id pending, so a later answer can still deliver it.
    if (name.empty() || it == m_pendingNameIds.end()) {
        return;
    }
    // Erased before the messages go out, so a handler that comes back here with the same id finds
    // nothing pending. Both messages carry a pointer into the caller's string, valid only while
    // that string lives unchanged.
    m_pendingNameIds.erase(it);
    GetGameStateWindows().SendToWindow(WID_NEWCHATWND, 154, reinterpret_cast<std::intptr_t>(name.c_str()));
    g_windowMgr.SendMsg(UIMGR_WHISPERBROADCAST, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
}

bool CGameState::GetAccessorySpriteName(int accessoryId, std::string& sprite, std::string& action) const {
    // For other ids the two strings are left untouched, so callers must test the result before
    // using them.
    if (accessoryId != 331) {
        return false;
    }
    if (m_sex == 0 || m_sex == 1) {
        const std::string base = m_sex == 0 ? kMohicanFemale : kMohicanMale;
        sprite = base + ".spr";
        action = base + ".act";
    }
    return true;
}

// Jobs without a small body keep the factor 1.0. Among small-body jobs the id picks the factor:
// 4219 gives 0.8, 4025 gives 0.75, and one outside both tests gives 0.82.
float CGameState::GetMotionSpeedFactor(int job) {
    if (!IsSmallBodyJob(job)) {
        return 1.0f;
    }
    if (job >= 4217 && job <= 4221) {
        return 0.8f;
    }
    if ((job >= 4023 && job <= 4029) || job == 4045 || job == 4191) {
        return 0.75f;
    }
    return 0.82f;
}
