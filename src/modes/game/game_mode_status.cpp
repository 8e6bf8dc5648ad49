// Status starts and ends, the player's state icons, party marks and the status-family
// requests of the game mode.
#include <algorithm>
#include <cstring>
#include <string>

#include "actors/player.h"
#include "app/sound_mgr.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_field_readers.h"
#include "packets/dispatch/server_message.h"
#include "packets/services/actor_effects.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "world/world.h"

namespace {

// Turns a status start or end into what the player sees: an entry in g_statusIconList, a cool-down
// gauge, effects on the actor and a coloured chat line. ChangeStatus builds one CStatusChange per
// notice and calls Run, which goes through ApplyStarted or ApplyEnded; the rule found for the
// status then picks a text, a special action, silence or the unlisted path. Those steps return
// true to go on to Finish and false to end there. UpdateStateIcons feeds body and health states
// into the same route as endless statuses, while the remaining methods handle party marks, HP
// displays and log-in notices.
constexpr int kEndless = 9999;
// Stored as an entry's end time when the remaining time is 9999. AddPlayerEntry also tests for it
// to decide that no gauge is started.
constexpr std::int32_t kEndlessEndTime = 999999;
constexpr DWORD kStartedColour = 0x00FFFF00;
constexpr DWORD kEndedColour = 0x000000FF;
constexpr int kOwnLineKind = 7;
constexpr int kMemberLineKind = 9;
constexpr int kMemberPrefixMsg = 1275;
constexpr std::size_t kChatLineBytes = 255;
constexpr int kConvertedStatus = 64;
constexpr int kConvertedBase = 897;
// Last id that EndIconSpecial clears for status 64. Together with the base it covers the values 0
// to 9, as 897 + 9 = 906.
constexpr int kConvertedLast = 906;
constexpr int kSleepShowMsg = 69;
constexpr int kSleepHideMsg = 70;
constexpr DWORD kLoginNoticeColour = 0x00FFFF00;
constexpr int kLoginNoticeKind = 4;
constexpr int kLoggedOutMsg = 486;
constexpr int kLoggedInMsg = 485;
constexpr int kMessengerHpCommand = 34;

// The statuses that give the player another body while they last.
bool IsTransformationStatus(int statusId) { return statusId == 621 || statusId == 651 || statusId == 665; }

// The status-icon step's statuses by body state and by health bit.
constexpr int kBodyStateIcons[] = {0, 875, 876, 877, 878, 0, 880, 881, 882};
constexpr int kHealthStateIcons[] = {883, 884, 885, 886, 887, 888, 889, 890, 891};
// The health bits the step switches (bits 4 to 6 are left alone).
constexpr int kSwitchedHealthBits[] = {0, 1, 2, 3, 7, 8};

// Status -> effect of the statuses that remove and relaunch one effect.
struct SStatusEffect {
    int statusId;
    int effectId;
};
constexpr SStatusEffect kRelaunchedEffects[] = {{439, 865}, {441, 867}, {451, 871}, {452, 873}, {453, 875}};
// Ended statuses of the oldest notice that strip an effect from the player while it has it.
constexpr SStatusEffect kStrippedEffects[] = {{730, 1040}, {755, 1061}};
// Ended statuses of the oldest notice that take one effect from the actor.
constexpr SStatusEffect kRemovedOnce[] = {{1165, 1610}, {1167, 1601}};

// Returns the first row for the status, or null when the table has none. The pointer leads into
// the table itself, so the caller does not own it.
const SStatusEffect* FindStatusEffect(const SStatusEffect* first, const SStatusEffect* last, int statusId) {
    const SStatusEffect* found =
        std::find_if(first, last, [statusId](const SStatusEffect& row) { return row.statusId == statusId; });
    return found != last ? found : nullptr;
}
template <std::size_t N> const SStatusEffect* FindStatusEffect(const SStatusEffect (&rows)[N], int statusId) {
    return FindStatusEffect(rows, rows + N, statusId);
}

// The client's clock, or the replay's while one plays.
DWORD StatusNow() { return CCooltimerMgr::Now(); }

void RemoveGauge(int statusId) {
    if (CCooltimerMgr* gauges = CCooltimerMgr::GetInstance()) {
        gauges->RemoveCooltime(statusId);
    }
}

// Removes the player's entries that `match` picks; their gauges go too when asked.
template <typename Match> void RemovePlayerStatuses(Match match, bool withGauges) {
    auto& list = g_statusIconList;
    for (auto it = list.begin(); it != list.end();) {
        if (!match(*it)) {
            ++it;
            continue;
        }
        // The gauge goes first because erase invalidates the iterator the id is read through.
        // erase then returns the next entry, so neighbours that also match are not skipped.
        if (withGauges) {
            RemoveGauge(it->statusId);
        }
        it = list.erase(it);
    }
}

void RemovePlayerStatus(int statusId) {
    RemovePlayerStatuses([statusId](const SStatusIconEntry& entry) { return entry.statusId == statusId; }, false);
}

// One start or end on its way through the status routine.
class CStatusChange {
public:
    CStatusChange(CGameMode& mode, std::uint32_t actorId, int on, int statusId, std::uint32_t remaining, int value1,
                  int value2, std::uint32_t total, EStatusForm form)
        : m_mode(mode), m_actorId(actorId), m_on(on), m_statusId(statusId), m_remaining(remaining), m_value1(value1),
          m_value2(value2), m_total(total), m_form(form) {
        m_isPlayer = static_cast<std::int32_t>(actorId) == g_gameState.m_accountId;
        CWorld* world = mode.GetWorld();
        // Kept even when the change is about somebody else, so code that acts on the subject must
        // go through Player() or Actor(). It is null while there is no world or no player in it.
        m_player = world != nullptr ? world->player : nullptr;
        m_other = !m_isPlayer && world != nullptr ? world->FindActor(static_cast<int>(actorId)) : nullptr;
    }

    void Run();

private:
    bool IsIcon() const { return m_form == EStatusForm::Icon; }
    // The player's actor when the change is the player's.
    CPlayer* Player() const { return m_isPlayer ? m_player : nullptr; }
    // The actor the change is about: the player's, or the other actor when in view.
    CGameActor* Actor() const { return m_isPlayer ? static_cast<CGameActor*>(m_player) : m_other; }

    void AddPlayerEntry();
    void AddIconEntry();
    // False when the routine ends at the rule.
    bool ApplyStarted();
    bool ApplyEnded();
    // The actions of the special statuses; false when the routine ends there.
    bool StartSpecial();
    bool EndSpecial();
    bool EndIconSpecial();
    void Finish();
    bool FinishUnlisted();
    void SendStateToPlayer() const;

    CGameMode& m_mode;
    std::uint32_t m_actorId;
    int m_on; // as it came; non-zero starts
    int m_statusId;
    std::uint32_t m_remaining;
    int m_value1;
    int m_value2;
    std::uint32_t m_total;
    EStatusForm m_form;
    bool m_isPlayer = false;
    CPlayer* m_player = nullptr;
    CGameActor* m_other = nullptr;
    // Stays empty for the player's own changes; Finish relies on that to choose the line kind.
    std::string m_prefix;
    std::string m_text;
    DWORD m_colour = 0;
};

// Settles whom the change concerns before applying it. Party members share the later steps with
// the player, so a step meant for the player alone has to check m_isPlayer itself.
void CStatusChange::Run() {
    // Status 64 becomes one of a family of ids picked by the first value, so a value of 3 makes it
    // 900. This has to come before the entry, the rule lookup and the actor messages, which all
    // use the new id.
    if (!IsIcon() && m_statusId == kConvertedStatus) {
        m_statusId = kConvertedBase + m_value1;
    }
    if (!m_isPlayer) {
        // An actor in view gets its state change whether or not it belongs to the party, so this
        // comes before the party check.
        if (m_other != nullptr) {
            m_other->SendMsg(nullptr, AM_STATE_CHANGE, m_statusId, m_on, m_value1, m_value2);
        }
        const SPartyMemberRecord member = g_gameState.GetPartyMemberById(static_cast<std::int32_t>(m_actorId));
        // Strangers (account id 0) and members with a non-zero state stop here: no rule is looked
        // up and no chat line appears.
        if (member.accountId == 0 || member.state != 0) {
            return;
        }
        m_prefix = FormatServerMessage(kMemberPrefixMsg, {member.name}, kChatLineBytes);
    }
    const bool goOn = m_on != 0 ? ApplyStarted() : ApplyEnded();
    if (goOn) {
        Finish();
    }
}

// Replaces the player's entry for the status with one built from this notice. The old entry and
// its gauge must go before the new gauge is added, since RemoveGauge works by status id and would
// otherwise take the new one away.
void CStatusChange::AddPlayerEntry() {
    const int subKind = GetStatusSubKind(m_statusId, m_value1);
    const DWORD now = StatusNow();
    SStatusIconEntry entry{m_statusId, {}};
    // The end time is absolute: with the clock at 100000 and 5000 remaining it is 105000. A
    // remaining time of 9999 is a mark for endless, not a length.
    entry.values[0] = m_remaining == kEndless ? kEndlessEndTime : static_cast<std::int32_t>(now + m_remaining);
    entry.values[1] = subKind;
    entry.values[2] = static_cast<std::int32_t>(m_total);
    entry.values[3] = static_cast<std::int32_t>(m_remaining);
    const int statusId = m_statusId;
    // Status 895 can be held several times at once, one entry per sub-kind, so a new start
    // replaces only the entry with the same sub-kind.
    const bool bySubKind = statusId == 895;
    RemovePlayerStatuses(
        [statusId, bySubKind, subKind](const SStatusIconEntry& old) {
            return old.statusId == statusId && (!bySubKind || old.values[1] == subKind);
        },
        true);
    if (entry.values[0] != kEndlessEndTime) {
        if (CCooltimerMgr* gauges = CCooltimerMgr::GetInstance()) {
            // The last argument is the time already spent: a total of 60000 with 45000 remaining
            // gives 15000.
            gauges->AddCooltime(m_statusId, m_total, static_cast<int>(now), static_cast<int>(m_total - m_remaining));
        }
    }
    g_statusIconList.push_back(entry);
}

// The oldest notice's entry: no times, no values; statuses 40 and 42 pile up.
void CStatusChange::AddIconEntry() {
    // A stacking status gains one more entry with each start. Any other status is removed first,
    // so it keeps a single entry.
    if (!IsStackingStatus(m_statusId)) {
        RemovePlayerStatus(m_statusId);
    }
    g_statusIconList.push_back(SStatusIconEntry{m_statusId, {kEndlessEndTime, 0, 0, 0}});
}

// Records the start for the player first, then looks up the rule that decides what is shown. The
// colour is set before the rule is carried out because Finish uses it for whatever text the rule
// leaves in m_text.
bool CStatusChange::ApplyStarted() {
    if (m_isPlayer && IsIcon()) {
        AddIconEntry();
    } else if (m_isPlayer) {
        const DWORD now = StatusNow();
        switch (m_statusId) {
        case 696:
            // The actor may be missing; the entry is added either way.
            if (m_player != nullptr) {
                m_player->SetStatus696(true, m_value2);
            }
            AddPlayerEntry();
            break;
        case 46:
        case 684:
            // Besides their entry, both statuses queue a delay that runs out after the remaining
            // time and keeps the full length as its total.
            g_gameState.m_skillDelays.push_back(
                SSkillDelayInfo{m_statusId == 46 ? 577 : 9999, now + m_remaining, m_total});
            AddPlayerEntry();
            break;
        case 824:
            // This status only hands its second value to the manager and gets no entry in the icon
            // list.
            if (CTsdexSystemMgr* mail = CTsdexSystemMgr::GetInstance()) {
                mail->m_status824Value = static_cast<std::uint32_t>(m_value2);
            }
            break;
        default: AddPlayerEntry(); break;
        }
    }
    m_colour = kStartedColour;
    const SStatusRule rule = GetStartedStatusRule(m_statusId, m_form);
    switch (rule.kind) {
    case EStatusRule::Message:
        m_text = ServerMessageText(static_cast<std::uint32_t>(rule.messageId), kChatLineBytes);
        return true;
    case EStatusRule::Special: return StartSpecial();
    case EStatusRule::Silent: return true;
    case EStatusRule::Unlisted: break;
    }
    return FinishUnlisted();
}

// Drops the player's entries before the rule is looked up, so the refresh in Finish runs when the
// list is already shorter. Gauges are not touched on this path.
bool CStatusChange::ApplyEnded() {
    if (m_isPlayer) {
        const int statusId = m_statusId;
        const int value1 = m_value1;
        RemovePlayerStatuses(
            [statusId, value1](const SStatusIconEntry& entry) {
                // For status 895 only the entry whose stored sub-kind equals the notice's first
                // value goes; its other entries stay.
                return entry.statusId == statusId && (statusId != 895 || entry.values[1] == value1);
            },
            false);
    }
    m_colour = kEndedColour;
    const SStatusRule rule = GetEndedStatusRule(m_statusId, m_form);
    switch (rule.kind) {
    case EStatusRule::Message:
        m_text = ServerMessageText(static_cast<std::uint32_t>(rule.messageId), kChatLineBytes);
        return true;
    case EStatusRule::Special: return IsIcon() ? EndIconSpecial() : EndSpecial();
    case EStatusRule::Silent: return true;
    case EStatusRule::Unlisted: break;
    }
    return FinishUnlisted();
}

// Works in three stages with growing conditions. The first switch serves party members as well as
// the player, the second needs the change to be the player's, and the last also needs the player's
// actor. A new case belongs in the stage whose conditions it relies on. Returning true with m_text
// empty lets Finish do its refresh without printing a line.
bool CStatusChange::StartSpecial() {
    CPlayer* player = Player();
    switch (m_statusId) {
    case 253: m_text = ServerMessageText(1252, kChatLineBytes); return true;
    case 373:
        g_gameState.m_status373Time = StatusNow();
        g_gameState.m_status373Count = m_value2 != 0 ? 0 : m_value1;
        if (m_value1 == 0) {
            RemovePlayerStatus(373);
        }
        return true;
    case 621:
    case 651:
    case 665:
    case 675:
        // These cases return false and so skip Finish, which is why the state message and the
        // refresh are done here. The message goes first, so the actor has been told its new state
        // by the time the effect is refreshed.
        if (m_isPlayer) {
            SendStateToPlayer();
            m_mode.RefreshPlayerStatusEffect(static_cast<int>(m_actorId));
        }
        return false;
    case 676:
    case 710:
        if (m_isPlayer) {
            SendStateToPlayer();
            m_mode.RefreshPlayerStatusEffect(static_cast<int>(m_actorId));
        }
        return true;
    case 636:
        // The first value counts hundredths on top of one: 250 gives 250 / 100 + 1 = 3.5. The
        // division is done in floating point to keep the fraction.
        m_text = FormatServerMessage(1924, {m_value2, static_cast<double>(m_value1) / 100.0 + 1.0}, kChatLineBytes);
        return true;
    default: break;
    }
    if (!m_isPlayer) {
        return true;
    }
    switch (m_statusId) {
    case 182: CSoundMgr::PlayWave("magma_brute_move.wav", 0.0f, 0.0f, 0.0f, 250, 40, 1.0f); return true;
    case 260: return true; // nothing to show for the player
    case 673: g_gameState.SetEquipWndValue(m_value1); return true;
    default: break;
    }
    if (player == nullptr) {
        return true;
    }
    switch (m_statusId) {
    // The pose is set before the motion is frozen. EndSpecial undoes both by going back to state 0
    // and clearing the flag.
    case 29:
        player->SetActIndex(64, 4, 1);
        player->m_isMotionFrozen = 1;
        break;
    case 339:
        // Clears effects 758 to 767 so that a new value replaces the old effect. The value selects
        // the one to launch: 3 gives 757 + 3 = 760, and 1 to 10 stay inside the range cleared here
        // and in EndSpecial.
        for (int effect = 758; effect <= 767; ++effect) {
            RemoveActorEffect(*player, effect);
        }
        LaunchActorEffect(*player, 757 + m_value1);
        break;
    case 354: LaunchActorEffect(*player, 729); break;
    case 358: LaunchActorEffect(*player, 752); break;
    case 363:
    case 364:
    case 365:
    case 366:
    case 367:
        // Only the low two bits of the value count, so 6 gives 6 & 3 = 2 and effect 737.
        // EndSpecial repeats this sum with the end notice's value to find the effect again, so the
        // two must be changed together.
        if (CTesEffect* effect = LaunchActorEffect(*player, 735 + (m_value1 & 3))) {
            C3dVector scale{1.0f, 0.0f, 0.0f};
            effect->HandleMsg(player, EM_SET_VECTORS, reinterpret_cast<std::int64_t>(&scale), 0, 0, 0);
        }
        break;
    case 433: RemoveActorEffect(*player, 453); break;
    case 434:
        // Removed first so that a repeated start renews the effect instead of adding a second one.
        RemoveActorEffect(*player, 879);
        LaunchActorEffect(*player, 879);
        break;
    case 435: player->SendMsg(nullptr, kSleepShowMsg, 0, 0, 0, 0); break;
    case 893: player->SetState(47, 1); break;
    case 933:
        player->SetState(48, 1);
        player->m_isMotionFrozen = 1;
        break;
    default:
        // Special statuses without a row, or with nothing to do for the player's actor, also end
        // up here and pass through unchanged.
        if (const SStatusEffect* row = FindStatusEffect(kRelaunchedEffects, m_statusId)) {
            RemoveActorEffect(*player, row->effectId);
            LaunchActorEffect(*player, row->effectId);
        }
        break;
    }
    return true;
}

// Takes back what StartSpecial put on the player's actor. For a party member it returns true at
// once with m_text empty, so Finish prints nothing.
bool CStatusChange::EndSpecial() {
    if (!m_isPlayer) {
        return true;
    }
    switch (m_statusId) {
    case 253: return true;
    case 260: return true;
    default: break;
    }
    CPlayer* player = Player();
    if (player == nullptr) {
        return true;
    }
    switch (m_statusId) {
    case 29:
    case 933:
        player->SetState(0, 1);
        player->m_isMotionFrozen = 0;
        break;
    case 339:
        for (int effect = 758; effect <= 767; ++effect) {
            RemoveActorEffect(*player, effect);
        }
        break;
    // StartSpecial launches 752 without removing an earlier one, so repeated starts can leave
    // several and all of them are taken away here.
    case 358: RemoveAllActorEffects(*player, 752); break;
    case 433: RemoveActorEffect(*player, 453); break;
    case 434: RemoveActorEffect(*player, 879); break;
    case 435: player->SendMsg(nullptr, kSleepHideMsg, 0, 0, 0, 0); break;
    case 893: player->SetState(0, 1); break;
    default:
        if (m_statusId >= 363 && m_statusId <= 367) {
            RemoveActorEffect(*player, 735 + (m_value1 & 3));
        }
        break;
    }
    return true;
}

// The ended statuses the oldest notice gives an action; each then goes on as silent.
bool CStatusChange::EndIconSpecial() {
    CPlayer* player = Player();
    switch (m_statusId) {
    // Run leaves the Icon form unconverted, so the id is still 64 and does not tell which of the
    // family was active. The whole range is cleared instead.
    case kConvertedStatus:
        if (m_isPlayer) {
            RemovePlayerStatuses(
                [](const SStatusIconEntry& entry) {
                    return entry.statusId >= kConvertedBase && entry.statusId <= kConvertedLast;
                },
                false);
        }
        m_text = ServerMessageText(471, kChatLineBytes);
        return true;
    case 673:
        if (m_isPlayer) {
            g_gameState.SetEquipWndValue(0);
        }
        return true;
    case 710:
        if (player != nullptr) {
            player->SendMsg(nullptr, AM_CLEAR_TINT, 0, 0, 0, 0);
        }
        return true;
    case 1166: StopOwnedParticleEffect(static_cast<int>(m_actorId), 1599); return true;
    default: break;
    }
    if (const SStatusEffect* row = FindStatusEffect(kStrippedEffects, m_statusId)) {
        if (player != nullptr) {
            RemoveAllActorEffects(*player, row->effectId);
        }
    } else if (const SStatusEffect* once = FindStatusEffect(kRemovedOnce, m_statusId)) {
        // Unlike the stripped effects above, which concern only the player, these are also removed
        // from a party member in view.
        if (CGameActor* actor = Actor()) {
            RemoveActorEffect(*actor, once->effectId);
        }
    }
    return true;
}

// Closes a change whose step returned true. Other actors were already sent their state change in
// Run, so only the player's is sent here, after the chat line.
void CStatusChange::Finish() {
    m_mode.RefreshPlayerStatusEffect(static_cast<int>(m_actorId));
    // A text of one character counts as nothing to say, just like an empty one.
    if (m_text.size() > 1) {
        // Cut again after joining, because the prefix and the text were each limited to 255 bytes
        // separately and can exceed that together.
        const std::string line = CutLine(m_prefix + m_text, kChatLineBytes);
        const int kind = m_prefix.size() > 1 ? kMemberLineKind : kOwnLineKind;
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), m_colour, kind, 0);
    }
    if (m_isPlayer) {
        SendStateToPlayer();
    }
}

// A status its rule leaves unlisted: a transformation tells the player (its body follows the
// status), then the player's status visuals are refreshed.
bool CStatusChange::FinishUnlisted() {
    if (m_isPlayer && IsTransformationStatus(m_statusId)) {
        SendStateToPlayer();
    }
    m_mode.RefreshPlayerStatusEffect(static_cast<int>(m_actorId));
    return false;
}

// Sends m_on as it came and 0 in place of the second value, which other actors do receive in Run.
// Does nothing while the player has no actor.
void CStatusChange::SendStateToPlayer() const {
    if (m_player != nullptr) {
        m_player->SendMsg(nullptr, AM_STATE_CHANGE, m_statusId, m_on, m_value1, 0);
    }
}

} // namespace

void CGameMode::ChangeStatus(std::uint32_t actorId, int on, int statusId, std::uint32_t remaining, int value1,
                             int value2, int /*value3*/, int /*entryFlag*/, std::uint32_t total, EStatusForm form) {
    CStatusChange(*this, actorId, on, statusId, remaining, value1, value2, total, form).Run();
}

// Fills the two lists that UpdateStateIcons reads by index, so the order of the tables matters.
// While the lists are empty, the bounds checks there let nothing through.
void CGameMode::InitStateIconLists() {
    m_bodyStateIcons.insert(m_bodyStateIcons.end(), std::begin(kBodyStateIcons), std::end(kBodyStateIcons));
    m_healthStateIcons.insert(m_healthStateIcons.end(), std::begin(kHealthStateIcons), std::end(kHealthStateIcons));
}

// Must run while g_gameState.m_bodyState still holds the old body state, since that field tells
// which status to end. The new state is not stored here; that is left to the caller.
void CGameMode::UpdateStateIcons(int bodyState, int healthState) {
    const auto player = static_cast<std::uint32_t>(g_gameState.m_accountId);
    auto change = [this, player](int on, int statusId) {
        // A remaining time of 9999 makes the entry endless, so these states get an icon entry but
        // no gauge.
        ChangeStatus(player, on, statusId, kEndless, 0, 0, 0, 0, kEndless);
    };
    for (int bit : kSwitchedHealthBits) {
        if (static_cast<std::size_t>(bit) < m_healthStateIcons.size()) {
            // The bit number is also the list index. A health state of 5 starts 883 and 885 for
            // bits 0 and 2, and ends 884, 886, 890 and 891.
            change((healthState >> bit) & 1, m_healthStateIcons[static_cast<std::size_t>(bit)]);
        }
    }
    // A body state outside the list has no status: nothing is switched for it.
    auto bodyStatus = [this](int state) -> const int* {
        return state >= 0 && static_cast<std::size_t>(state) < m_bodyStateIcons.size()
                   ? &m_bodyStateIcons[static_cast<std::size_t>(state)]
                   : nullptr;
    };
    // The old status ends before the new one starts. In the other order, a body state that did not
    // change would lose the entry it had just been given.
    if (const int* previous = bodyStatus(g_gameState.m_bodyState)) {
        change(0, *previous);
    }
    if (bodyState != 0) {
        if (const int* next = bodyStatus(bodyState)) {
            change(1, *next);
        }
    }
}

void CGameMode::SetPartyMark(std::uint32_t actorId, int value) {
    if (m_world == nullptr) {
        return;
    }
    if (CGameActor* actor = m_world->FindActor(static_cast<int>(actorId))) {
        actor->m_partyMark = value;
    }
}

// Reads the HP from g_gameState, so new values must be stored there before this is called.
// Displays that do not exist at the moment are passed over.
void CGameMode::RefreshOwnHpDisplays() {
    if (m_playerGauge != nullptr) {
        m_playerGauge->Invalidate();
    }
    if (UIWindow* messenger = g_windowMgr.GetWindow(WID_MESSENGERGROUPWND)) {
        messenger->SendMsg(nullptr, UIM_COMMAND, kMessengerHpCommand, g_gameState.m_accountId, 0, 0);
    }
    g_windowMgr.SendToMiniPartyWindow(g_gameState.m_accountId, g_gameState.GetHp(), g_gameState.GetMaxHp());
}

// Tells through handled whether the message belongs here. The return value is 0 on each path, so
// it cannot tell an unknown message from one that was dealt with.
int CGameMode::SendStatusMsg(int message, std::intptr_t a, std::intptr_t b, bool& handled) {
    handled = true;
    switch (message) {
    case MM_SHOW_NOTICE_TEXT: {
        // Shown only while the log-in notice setting is on.
        if (g_gameState.m_friendStateNotice != 1 || (b != 0 && b != 1)) {
            return 0;
        }
        const char* name = a != 0 ? reinterpret_cast<const char*>(a) : "";
        // The check above lets only 0 and 1 through, so anything but 0 is a log-in at this point.
        const std::string line = FormatServerMessage(b == 0 ? kLoggedOutMsg : kLoggedInMsg, {name}, kChatLineBytes);
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kLoginNoticeColour,
                            kLoginNoticeKind, 0);
        return 0;
    }
    case MM_REMOVE_MEMBER_MARK: m_minimapDotsA.erase(static_cast<int>(a)); return 0;
    default: handled = false; return 0;
    }
}
