// The skill window's working copy: tabs, the copy of the job lists, raising with the
// prerequisite walk, the prerequisite highlight and applying the raised levels.
#include <algorithm>
#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/ui_new_skill_list_wnd.h"

namespace {

// Raises skill levels on a private copy of the job lists before the server is asked for them.
// ResetCopy fills the copy from the game state, RaiseSkill spends points on it and notes what it
// raised, and ApplyPending turns the difference between copy and state into skill-up requests.
// m_pendingList links raising to applying, so it is emptied whenever the copy is refilled. The
// hover highlight is built from the same requirement walk that raising follows.
constexpr int kTabCaptionMsgs[UINewSkillListWnd::kJobLists] = {1378, 1379, 1395};
constexpr int kOtherTabMsg = 1093;
constexpr int kCannotRaiseMsg = 3531;
constexpr DWORD kRed = 0x0000FF;
constexpr int kHighlightColour = 0xE1E7FC;

// The job list a skill id belongs to.
int ListOfSkill(int id) {
    // Ids outside these ranges and outside 2000 to 2532 fall to list 1: 150 gives 0, 2100 gives 2
    // and 60 gives 1.
    if ((id >= 1 && id <= 54) || (id >= 142 && id <= 157) || (id >= 411 && id <= 444) || (id >= 500 && id <= 544)) {
        return 0;
    }
    return id >= 2000 && id <= 2532 ? 2 : 1;
}

// The record's requirements, last first, the record itself last; one entry per id with
// the highest level asked.
std::vector<SSkillRequirement> WalkOf(const SSkillRecord& record) {
    // The record enters at level 0, which asks for nothing, so by itself it neither fails the
    // prerequisite check in RaiseSkill nor gets a text from GetPrerequisiteText.
    std::vector<SSkillRequirement> walk{{record.skillId, 0}};
    for (const SSkillRequirement& need : record.requirements) {
        SSkillRequirement entry = need;
        auto same = std::find_if(walk.begin(), walk.end(),
                                 [&](const SSkillRequirement& e) { return e.skillId == need.skillId; });
        if (same != walk.end()) {
            // A repeated id moves to the front with the higher level: requirements A 3, B 1, A 5
            // give A 5, B 1 and then the record.
            entry.level = std::max(entry.level, same->level);
            walk.erase(same);
        }
        walk.insert(walk.begin(), entry);
    }
    return walk;
}

} // namespace

// Empty job lists get no tab, so a tab's position is not its list number and m_tabLists maps one
// to the other. With lists 0 and 2 filled, list 2 sits at position 1.
void UINewSkillListWnd::RebuildTabs() {
    std::vector<int> lists;
    for (int i = 0; i < kJobLists; ++i) {
        if (!g_gameState.m_skillLists[i].empty()) {
            lists.push_back(i);
        }
    }
    lists.push_back(kOtherTab);
    if (m_tabControl == nullptr) {
        return;
    }
    // The current tab is chosen anew only when the set of filled lists changes; otherwise the
    // player's choice survives the call.
    if (lists != m_tabLists) {
        m_tabControl->ClearTabs();
        for (int list : lists) {
            m_tabControl->AddTab(MsgStr(list == kOtherTab ? kOtherTabMsg : kTabCaptionMsgs[list]), "");
        }
        m_tabLists = lists;
        // The highest job tab, else the other skills.
        m_curTab = lists.size() > 1 ? lists[lists.size() - 2] : kOtherTab;
    }
    const auto current = std::find(m_tabLists.begin(), m_tabLists.end(), m_curTab);
    m_tabControl->SelectTab(current != m_tabLists.end() ? static_cast<int>(current - m_tabLists.begin()) : 0);
}

// Drops raises that were not applied. Refilling the copies can move their records, so pointers
// taken earlier from ShownRecords, RecordAtIndex or FindCopy must not be used afterwards.
void UINewSkillListWnd::ResetCopy() {
    m_pending = false;
    m_pointsLeft = g_gameState.GetSkillPoints();
    for (int i = 0; i < kJobLists; ++i) {
        m_copies[i].assign(g_gameState.m_skillLists[i].begin(), g_gameState.m_skillLists[i].end());
    }
    m_pendingList.clear();
    g_gameState.RearmSkillLevelChanges();
}

// The pointers lead into the live lists. Job tabs read the working copy, so a raised level shows
// before it is applied; the other tab reads the game state directly because it has no copy.
std::vector<const SSkillRecord*> UINewSkillListWnd::ShownRecords() const {
    std::vector<const SSkillRecord*> records;
    if (m_curTab == kOtherTab) {
        for (const SSkillRecord& record : g_gameState.m_extraSkills) {
            records.push_back(&record);
        }
    } else if (m_curTab >= 0 && m_curTab < kJobLists) {
        for (const SSkillRecord& record : m_copies[m_curTab]) {
            records.push_back(&record);
        }
    }
    return records;
}

int UINewSkillListWnd::TreeCellOf(const SSkillRecord& record, int listIndex) const {
    return record.treeCell >= 0 ? record.treeCell : listIndex;
}

// The index is a list position in the simple view and a tree cell otherwise. Cells are matched
// through TreeCellOf, the same fallback the drawing uses, so hovering and painting agree; the
// first record on a cell wins.
const SSkillRecord* UINewSkillListWnd::RecordAtIndex(int index) const {
    if (index < 0) {
        return nullptr;
    }
    const std::vector<const SSkillRecord*> records = ShownRecords();
    if (IsSimple()) {
        return static_cast<std::size_t>(index) < records.size() ? records[static_cast<std::size_t>(index)] : nullptr;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (TreeCellOf(*records[i], static_cast<int>(i)) == index) {
            return records[i];
        }
    }
    return nullptr;
}

const SSkillRecord* UINewSkillListWnd::HoveredRecord() const { return RecordAtIndex(m_hovered); }

const SSkillRecord* UINewSkillListWnd::FindCopy(int skillId) const {
    for (const auto& list : m_copies) {
        for (const SSkillRecord& record : list) {
            if (record.skillId == skillId) {
                return &record;
            }
        }
    }
    return nullptr;
}

SSkillRecord* UINewSkillListWnd::FindStateRecord(int skillId) { return g_gameState.FindTreeSkill(skillId); }

// Levels are written in place, so pointers into the copies stay valid but read the new level from
// here on.
void UINewSkillListWnd::SetCopyLevel(int skillId, int level) {
    for (auto& list : m_copies) {
        for (SSkillRecord& record : list) {
            if (record.skillId == skillId) {
                record.level = level;
            }
        }
    }
}

// Keeps one entry per skill with the highest level noted. ApplyPending takes the skill ids from
// here and the target levels from the copy.
void UINewSkillListWnd::NotePending(int skillId, int level) {
    auto entry = std::find_if(m_pendingList.begin(), m_pendingList.end(),
                              [skillId](const SSkillRequirement& e) { return e.skillId == skillId; });
    if (entry == m_pendingList.end()) {
        m_pendingList.push_back({skillId, level});
    } else {
        entry->level = std::max(entry->level, level);
    }
}

bool UINewSkillListWnd::RaiseSkill(int skillId) {
    if (m_pointsLeft <= 0 || m_pinned) {
        return false;
    }
    if (IsSimple()) {
        if (m_curTab < 0 || m_curTab >= kJobLists) {
            return false;
        }
        const auto& shown = m_copies[m_curTab];
        const bool onTab = std::any_of(shown.begin(), shown.end(),
                                       [skillId](const SSkillRecord& record) { return record.skillId == skillId; });
        // The first copy is the one Apply measures against the game state.
        const SSkillRecord* record = FindCopy(skillId);
        if (!onTab || record == nullptr || record->level >= record->maxLevel) {
            return false;
        }
        // Computed before SetCopyLevel, because record points into the copy that call changes.
        const int level = record->level + 1;
        SetCopyLevel(skillId, level);
        NotePending(skillId, level);
        --m_pointsLeft;
        return true;
    }
    const SSkillRecord* clicked = FindCopy(skillId);
    if (clicked == nullptr) {
        return false;
    }
    // Prerequisites come before the clicked skill, so points go to them first.
    for (const SSkillRequirement& entry : WalkOf(*clicked)) {
        const SSkillRecord* record = FindCopy(entry.skillId);
        const int level = record != nullptr ? record->level : 0;
        const int raisable = record != nullptr ? record->treeValue : 0;
        // A prerequisite that is still too low and has no positive treeValue ends the raise with a
        // chat line naming it. One missing from the copies counts as level 0 and is refused the
        // same way.
        if (level < entry.level && raisable < 1) {
            SSkillRecord named;
            named.skillId = entry.skillId;
            const std::string name = record != nullptr ? record->GetName() : named.GetName();
            const std::string line = FormatMsgText(MsgStr(kCannotRaiseMsg), {name});
            g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kRed, 0, 0);
            return false;
        }
        if (record != nullptr && record->valid != 0) {
            int start = record->level;
            g_gameState.GetLevelBeforeChange(start, skillId, entry.skillId);
            int amount = 0;
            if (entry.skillId != skillId) {
                // A prerequisite is lifted to the level asked and no further, as far as the points
                // reach: from 1 to an asked 4 with 5 points left costs 3. The clicked skill gains
                // one level.
                amount = start < entry.level ? std::min(m_pointsLeft, entry.level - start) : 0;
            } else if (start < record->maxLevel) {
                amount = 1;
            }
            if (amount > 0) {
                m_pointsLeft -= amount;
                SetCopyLevel(entry.skillId, start + amount);
                NotePending(entry.skillId, start + amount);
            }
        }
        // The points can run out before the clicked skill, which normally comes last: with 2
        // points and a prerequisite at 1 that must be 5, it goes to 3 and the walk stops here.
        if (m_pointsLeft == 0) {
            return true;
        }
    }
    return true;
}

std::string UINewSkillListWnd::GetPrerequisiteText(int skillId) const {
    for (const SSkillRequirement& entry : m_prerequisites) {
        if (entry.skillId == skillId) {
            return entry.level >= 1 ? std::to_string(entry.level) : std::string();
        }
    }
    return std::string();
}

void UINewSkillListWnd::BuildPrerequisites() {
    m_prerequisites.clear();
    if (m_tabControl != nullptr) {
        std::fill(m_tabControl->m_tabColors.begin(), m_tabControl->m_tabColors.end(), -1);
    }
    // The simple view shows no prerequisites, and a hovered cell above the first visible row is
    // scrolled out of sight.
    if (IsSimple() || m_hovered < m_firstRow * kTreeColumns) {
        return;
    }
    const SSkillRecord* record = RecordAtIndex(m_hovered);
    if (record == nullptr) {
        return;
    }
    m_prerequisites = WalkOf(*record);
    for (const SSkillRequirement& need : record->requirements) {
        const int list = ListOfSkill(need.skillId);
        const auto tab = std::find(m_tabLists.begin(), m_tabLists.end(), list);
        // Requirements on the current tab are marked in their cells, so only other tabs are
        // coloured. The colour goes by tab position, not by list number.
        if (list != m_curTab && tab != m_tabLists.end() && m_tabControl != nullptr) {
            m_tabControl->m_tabColors[static_cast<std::size_t>(tab - m_tabLists.begin())] = kHighlightColour;
        }
    }
    if (m_tabControl != nullptr) {
        m_tabControl->Invalidate();
    }
}

void UINewSkillListWnd::ApplyPending() {
    // One entry per raised skill, whatever tab it was raised on and however many lists hold
    // it: a raise writes every copy of its skill, and each level is asked for once.
    for (const SSkillRequirement& entry : m_pendingList) {
        const SSkillRecord* copy = FindCopy(entry.skillId);
        const SSkillRecord* state = FindStateRecord(entry.skillId);
        if (copy == nullptr || state == nullptr) {
            continue;
        }
        // The game state's record itself keeps its level until the server answers.
        SSkillRecord current = *state;
        if (!IsSimple()) {
            g_gameState.TakeLevelBeforeChange(*copy, current);
        }
        if (current.valid != 0 && current.skillId == copy->skillId) {
            // One request is sent per missing level: a state level of 3 and a copy level of 5 send
            // two.
            for (int n = current.level; n < copy->level; ++n) {
                SendModeRequest(MM_SKILL_UP, copy->skillId);
            }
        }
    }
    m_pendingList.clear();
    m_pending = false;
    PlaceControls();
}
