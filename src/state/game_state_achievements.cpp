// CGameState: the player's achievement progress, the titles it gives, the achievements
// followed on screen with their display lines, and the quests' activity flags.
#include <algorithm>
#include <ctime>

#include "gamedata/achievement_mgr.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "platform/io/byte_reader.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

// ToggleTrackedAchievement refuses a further entry once this many are followed; removing one works
// at any count.
constexpr int kMaxTracked = 3;
// The limit covers the objective's text and, for display kind 1, its counter. The leading dash,
// the dots and the joining blank come on top, so a finished line can be a few bytes longer than
// this.
constexpr std::size_t kLineTextBytes = 40;
constexpr int kTrackFullMsg = 2680;
constexpr DWORD kNoticeColour = 0x64FFFF;

// The first `limit` bytes of the text, or fewer so that no character is split.
std::string CutText(const std::string& text, std::size_t limit) {
    return text.substr(0, FitToCharBoundary(text, limit, EffectiveCodePage(g_clientInfo.CodePage)));
}

// One display line of an objective; false for a display kind that has no lines.
bool BuildObjectiveLine(int uiType, const SAchieveResource& objective, int counter,
                        std::pair<std::string, std::int32_t>& line) {
    if (uiType == 0) {
        line.first = objective.text.size() <= kLineTextBytes ? "- " + objective.text
                                                             : "- " + CutText(objective.text, kLineTextBytes) + "...";
        // Kind 0 shows no numbers, so any positive counter marks the line as done and the goal is
        // not looked at.
        line.second = counter > 0 ? 1 : 0;
        return true;
    }
    if (uiType == 1) {
        // The counter is never cut, only the text before it. With "(3/10)", 6 bytes, a text of up
        // to 34 bytes stays whole and a longer one is cut to at most 34.
        const std::string counterText = "(" + std::to_string(counter) + "/" + std::to_string(objective.goal) + ")";
        if (counterText.size() + objective.text.size() <= kLineTextBytes) {
            line.first = "- " + objective.text + " " + counterText;
        } else {
            // The sizes are unsigned, so a counter text longer than the limit would wrap round to
            // a huge room without this test.
            const std::size_t room = counterText.size() < kLineTextBytes ? kLineTextBytes - counterText.size() : 0;
            line.first = "- " + CutText(objective.text, room) + "..." + counterText;
        }
        line.second = counter == objective.goal ? 1 : 0;
        return true;
    }
    return false;
}

// Bounds every index that walks the objectives and the stored counters together: the resource list
// can have any length, while the counter array is fixed.
std::size_t ObjectiveCount(const SAchieveInfo& info) {
    return std::min(info.resources.size(), std::size(SAchievementState{}.objectives));
}

} // namespace

SAchievementState::SAchievementState(std::uint8_t isPresent, std::uint8_t isCompleted,
                                     const std::int32_t (&counters)[10], std::int32_t time, std::uint8_t reward)
    : present(isPresent), completed(isCompleted), completionTime(time), rewardTaken(reward) {
    std::copy(std::begin(counters), std::end(counters), std::begin(objectives));
    // The date fields are derived from the time, so whoever changes completionTime has to derive
    // them again, as SetAchievementState does.
    CGameState::TimeToDate(time, year, month, day);
}

void CGameState::TimeToDate(std::int32_t time, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day) {
    // Negative times are taken as 0, the start of the epoch. The date is in the machine's local
    // time zone, so the same time can give different days on different machines.
    const std::time_t seconds = time < 0 ? 0 : time;
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become year 2024, month 1.
    year = static_cast<std::uint16_t>(local.tm_year + 1900);
    month = static_cast<std::uint16_t>(local.tm_mon + 1);
    day = static_cast<std::uint16_t>(local.tm_mday);
}

// The order of the reads is the layout of the record: id, completed flag, ten counters, completion
// time, reward flag. Moving a read shifts every field after it.
bool CGameState::ReadAchievementRecord(const void* data, std::size_t size, SAchievementRecord& record) {
    CByteReader reader(data, size);
    SAchievementRecord read;
    reader.I32(read.id);
    reader.U8(read.completed);
    for (std::int32_t& counter : read.objectives) {
        reader.I32(counter);
    }
    reader.I32(read.completionTime);
    reader.U8(read.rewardTaken);
    // One test after all the reads is enough, because nothing reaches the caller before it. On
    // failure the caller's record keeps its old content.
    if (!reader.Ok()) {
        return false;
    }
    record = read;
    return true;
}

// Adds the achievement or overwrites its progress. The display lines of a followed achievement are
// not rebuilt here; RefreshTrackedAchievement does that and has to run after this to show the new
// counters.
void CGameState::SetAchievementState(const SAchievementRecord& record) {
    auto it = m_achievements.find(record.id);
    if (it == m_achievements.end()) {
        m_achievements.emplace(record.id, SAchievementState(1, record.completed, record.objectives,
                                                            record.completionTime, record.rewardTaken));
        return;
    }
    SAchievementState& state = it->second;
    state.completed = record.completed;
    std::copy(std::begin(record.objectives), std::end(record.objectives), std::begin(state.objectives));
    state.completionTime = record.completionTime;
    state.rewardTaken = record.rewardTaken;
    TimeToDate(record.completionTime, state.year, state.month, state.day);
}

// The reference points into m_achievements, so changes through it are changes to the stored
// progress. A new entry is marked present and otherwise keeps its default values.
SAchievementState& CGameState::GetOrAddAchievementState(int achievementId) {
    auto it = m_achievements.find(achievementId);
    if (it == m_achievements.end()) {
        SAchievementState state;
        state.present = 1;
        it = m_achievements.emplace(achievementId, state).first;
    }
    return it->second;
}

// Finds the two latest completions in one pass. An output with no matching achievement is not
// written, so the caller has to set both beforehand. With times 5, 9 and 7, the 5 becomes latest,
// the 9 pushes it down to second, and the 7 then replaces the 5 as second.
void CGameState::GetRecentAchievements(int& secondLatest, int& latest) const {
    // Starting below 0 lets a completion with time 0 still count.
    std::int32_t best = -1;
    std::int32_t second = -1;
    bool hasBest = false;
    for (const auto& [id, state] : m_achievements) {
        // Only completions are recent; an open achievement's time of 0 is no date.
        if (state.completed != 1) {
            continue;
        }
        if (state.completionTime > best) {
            // The old best moves down; before the first one there is none to move.
            if (hasBest) {
                second = best;
                secondLatest = latest;
            }
            hasBest = true;
            best = state.completionTime;
            latest = id;
        } else if (state.completionTime > second) {
            // A time equal to the best also lands here, so two achievements completed in the same
            // second fill both places.
            second = state.completionTime;
            secondLatest = id;
        }
    }
}

bool CGameState::TitleLess(int a, int b) const { return GetTitleString(a) < GetTitleString(b); }

// Returns the title gained, or -1 if the achievement gives none, the manager is missing or the
// title is already owned. Callers can thus tell a new title from a repeated one.
int CGameState::AddOwnedTitle(int achievementId) {
    CAchievementMgr* achievements = CAchievementMgr::GetInstance();
    const int title = achievements != nullptr ? achievements->GetRewardTitle(achievementId) : -1;
    if (title == -1 || std::find(m_ownedTitles.begin(), m_ownedTitles.end(), title) != m_ownedTitles.end()) {
        return -1;
    }
    m_ownedTitles.push_back(title);
    // The list stays ordered by the titles' text, not by their ids; titles with equal text keep
    // the order in which they were added.
    std::stable_sort(m_ownedTitles.begin(), m_ownedTitles.end(), [this](int a, int b) { return TitleLess(a, b); });
    GetGameStateWindows().SendToWindow(WID_EQUIPWND, UIM_UPDATE, 0);
    return title;
}

void CGameState::AddNewTitle(int titleId) {
    if (std::find(m_newTitles.begin(), m_newTitles.end(), titleId) == m_newTitles.end()) {
        m_newTitles.push_back(titleId);
    }
}

// False means only that the list was full; both following and unfollowing return true.
bool CGameState::ToggleTrackedAchievement(int achievementId) {
    // This comes before the other checks, so even a refused call leaves a progress entry for the
    // id.
    const SAchievementState& state = GetOrAddAchievementState(achievementId);
    auto tracked =
        std::find_if(m_trackedAchievements.begin(), m_trackedAchievements.end(),
                     [achievementId](const STrackedAchievement& entry) { return entry.id == achievementId; });
    // Checked before the limit, so that an entry can be dropped from a full list.
    if (tracked != m_trackedAchievements.end()) {
        m_trackedAchievements.erase(tracked);
        return true;
    }
    if (static_cast<int>(m_trackedAchievements.size()) >= kMaxTracked) {
        GetGameStateWindows().AddChatLine(MsgStr(kTrackFullMsg), kNoticeColour, 0);
        return false;
    }
    SAchieveInfo info;
    if (CAchievementMgr* achievements = CAchievementMgr::GetInstance()) {
        achievements->GetAchieveInfo(info, achievementId);
    }
    STrackedAchievement record;
    record.completed = state.completed;
    record.id = achievementId;
    record.name = info.name;
    for (std::size_t i = 0; i < ObjectiveCount(info); ++i) {
        // A display kind without lines still gets an empty pair, which keeps line i matched to
        // objective i for later refreshes.
        std::pair<std::string, std::int32_t> line{std::string(), 0};
        BuildObjectiveLine(info.uiType, info.resources[i], state.objectives[i], line);
        record.lines.push_back(line);
    }
    m_trackedAchievements.push_back(record);
    return true;
}

void CGameState::RefreshTrackedAchievement(int achievementId) {
    auto tracked =
        std::find_if(m_trackedAchievements.begin(), m_trackedAchievements.end(),
                     [achievementId](const STrackedAchievement& entry) { return entry.id == achievementId; });
    if (tracked == m_trackedAchievements.end()) {
        return;
    }
    const SAchievementState state = GetIdRecord(achievementId);
    SAchieveInfo info;
    if (CAchievementMgr* achievements = CAchievementMgr::GetInstance()) {
        achievements->GetAchieveInfo(info, achievementId);
    }
    tracked->completed = state.completed;
    // Lines are rewritten in place and never added, so the count is held to the lines made when
    // following began.
    const std::size_t count = std::min(ObjectiveCount(info), tracked->lines.size());
    for (std::size_t i = 0; i < count; ++i) {
        BuildObjectiveLine(info.uiType, info.resources[i], state.objectives[i], tracked->lines[i]);
    }
}

// Returns true only when the quest was not listed yet. A new entry gets just its id and flag from
// here, and only then is the quest window redrawn.
bool CGameState::SetIdValue(const SQuestActive& entry) {
    if (SQuestHuntEntry* listed = FindQuest(entry.questId)) {
        listed->active = entry.active;
        return false;
    }
    SQuestHuntEntry quest;
    quest.questId = entry.questId;
    quest.active = entry.active;
    m_questList.push_back(quest);
    GetGameStateWindows().InvalidateWindow(WID_QUESTWND);
    return true;
}

void CGameState::SetQuestEntry(const SQuestHuntEntry& quest, int) {
    if (SQuestHuntEntry* listed = FindQuest(quest.questId)) {
        // A listed quest takes over only the flag; the other fields of the given entry are
        // dropped.
        listed->active = quest.active;
        return;
    }
    m_questList.push_back(quest);
}

// The pointer leads into m_questList itself, so use it before the list is changed again.
SQuestHuntEntry* CGameState::FindQuest(std::int32_t questId) {
    for (SQuestHuntEntry& quest : m_questList) {
        if (quest.questId == questId) {
            return &quest;
        }
    }
    return nullptr;
}

void CGameState::RefreshQuestDetailWnd() {
    GetGameStateWindows().SendToWindow(WID_QUESTDETAILWND, UIM_REFRESHITEMS, 0);
}

void CGameState::RefreshQuestWnds() {
    CGameStateWindows& windows = GetGameStateWindows();
    windows.SendToWindow(WID_QUESTWND, UIM_REFRESHITEMS, 0);
    windows.RefreshNewQuestWnd();
    windows.InvalidateWindow(WID_QUESTDISPLAY);
}
