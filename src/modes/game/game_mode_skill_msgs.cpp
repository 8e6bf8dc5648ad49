// The game-mode messages that raise and use skills, aim them and change the aimed level,
// and the shout a caster shows over its head.
#include <cstring>
#include <string>

#include "actors/game_actor.h"
#include "actors/game_object.h"
#include "actors/player.h"
#include "gamedata/forbidden_word_filter.h"
#include "gamedata/skill_queries.h"
#include "gamedata/skill_record.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_requests.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using gamereq::ChatLine;
using gamereq::HasWindow;
using gamereq::kRefusalColor;
using gamereq::Request;
using gamereq::SendFixed;

constexpr int kSkillChatKind = 10;
constexpr int kRestrictedSkillMsg = 1886;
constexpr int kMountedMsg = 1462;
constexpr int kExamineSkill = 93;
constexpr int kLowSpMsg = 202;
// Skills 41 and 154 work only with a cart.
constexpr int kNoCartMsg = 660;
constexpr int kForbiddenWordMsg = 50;
constexpr int kCoupleShoutMsg = 759;
constexpr DWORD kInfoColor = 0x6E96FF;
// Window message 80: the window gets its subject.
constexpr int kWndSetSubject = 80;
constexpr int kPlayerStateSitting = 6;
constexpr std::size_t kSkillTextField = 80;

// UseSkillOnActor catches these ids before the normal skill request. 10000 and 40000 open a window
// on the target, while 20000 and 20001 send requests that carry just the target id.
enum : int {
    kPetTamingSkill = 10000,
    kPseudoSkillA = 20000,
    kPseudoSkillB = 20001,
    kCollectionSkill = 40000,
};

// The job range tests are applied to the skill id, since companion skills have ids in those
// ranges. Such skills are exempt from the player's skill restriction and from the sitting check.
bool IsCompanionSkill(int skillId) {
    return CGameState::IsJob8000To8060(skillId) || CGameState::IsJob8200Or8400Range(skillId);
}

// Shared by the requests whose whole body is one 32-bit value after the request id.
void SendTargetRequest(std::uint16_t id, std::uint32_t target) {
    CByteWriter w = Request(id);
    w.U32(target);
    SendFixed(w);
}

// The window of the id made and told its subject (the target actor).
void OpenTargetWindow(int windowId, std::intptr_t target) {
    // The subject is sent only if MakeWindow returned a window.
    if (UIWindow* window = g_windowMgr.MakeWindow(windowId)) {
        window->SendMsg(nullptr, kWndSetSubject, 0, target, 0, 0);
    }
}

} // namespace

// Without a player nothing is restricted, so callers need no null check of their own.
bool CGameMode::IsSkillRestricted(int skillId) const {
    const CPlayer* player = GetPlayer();
    return player != nullptr && player->m_skillRestricted != 0 && !IsCompanionSkill(skillId);
}

// Dispatches the skill messages. The meaning of a to d changes with the message, and several carry
// pointers cast to integers, so a sender must match the casts in the case exactly. Setting handled
// to false tells the caller that the message was not one of these; a return of 0 alone does not.
int CGameMode::SendSkillMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d,
                            bool& handled) {
    handled = true;
    switch (message) {
    case MM_SKILL_UP: {
        CByteWriter w = Request(0x112);
        w.U16(static_cast<std::uint16_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_USE_SKILL: UseSkillOnActor(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), d != 0); return 0;
    case MM_USE_GROUND_SKILL: UseSkillOnCell(reinterpret_cast<const void*>(a)); return 0;
    // Kind 0 means no aim. The range is left as it was, and BeginSkillAim sets it again with the
    // next skill.
    case MM_END_SKILL_AIM:
        m_skillTargetKind = 0;
        m_skillTargetSkillId = 0;
        m_skillTargetLevel = 0;
        return 0;
    case MM_BEGIN_SKILL_AIM:
        BeginSkillAim(static_cast<int>(a), reinterpret_cast<const void*>(b), static_cast<int>(c));
        return 0;
    case MM_SELECT_WARP: {
        // The 16-bit value comes from b and the name from a, and the value is written first. A
        // zero a is sent as an empty name.
        CByteWriter w = Request(0x11B);
        w.U16(static_cast<std::uint16_t>(b));
        // Sixteen bytes as strncpy leaves them: zero-padded, no terminator for 16.
        const char* name = a != 0 ? reinterpret_cast<const char*>(a) : "";
        w.FixedString(std::string(name, strnlen(name, 16)), 16);
        SendFixed(w);
        return 0;
    }
    case MM_REQ_MEMO: SendFixed(Request(0x11D)); return 0;
    case MM_SKILL_SHOUT:
        // The third argument is a target id only for skills 334 and 335; ShoutSkill checks just
        // its sign for the others.
        ShoutSkill(static_cast<int>(a), reinterpret_cast<CGameActor*>(b), static_cast<int>(c));
        return 0;
    case MM_SKILL_LEVEL_UP: ChangeAimLevel(static_cast<int>(a)); return 0;
    // Takes the same positive step as the level-up message and negates it, so both share the
    // limits in ChangeAimLevel.
    case MM_SKILL_LEVEL_DOWN: ChangeAimLevel(-static_cast<int>(a)); return 0;
    case MM_GET_SKILL_AIM: return m_skillTargetKind;
    case MM_GET_SKILL_LEVEL: return m_skillTargetLevel;
    case MM_SKILL_PICK: PickSkill(reinterpret_cast<const void*>(a), b, c != 0); return 0;
    case MM_SEND_SKILL_TEXT: SendSkillText(reinterpret_cast<const void*>(a)); return 0;
    case MM_AUTO_SPELL: SendTargetRequest(0x1CE, static_cast<std::uint32_t>(a)); return 0;
    // The request order is the reverse of the arguments: b goes first as 32 bits, then a as 16.
    case MM_SELECT_SKILL: {
        CByteWriter w = Request(0x443);
        w.U32(static_cast<std::uint32_t>(b));
        w.U16(static_cast<std::uint16_t>(a));
        SendFixed(w);
        return 0;
    }
    default: handled = false; return 0;
    }
}

// Filters a use on an actor in stages: open windows and restriction, then the special ids, then
// the checks of ordinary skills, and last the request. The order matters, because the special ids
// return before the shop, sitting, chat room and SP checks and are not subject to them.
void CGameMode::UseSkillOnActor(int skillId, int targetId, int level, bool skipRestriction) {
    if (HasWindow(WID_COLLECTIONSYSTEMWND)) {
        return;
    }
    // The restriction is tested here as well as in PickSkill, so a caller that may bypass it has
    // to pass the flag through to this call.
    if (!skipRestriction && IsSkillRestricted(skillId)) {
        ChatLine(kRestrictedSkillMsg, kRefusalColor, kSkillChatKind);
        return;
    }
    if (IsBlockingWindowOpen()) {
        return;
    }
    // Recorded after the restriction and blocking window checks, so a use they refuse leaves no
    // event. A use stopped further down, for example by low SP, has already been recorded.
    RecordValueEvent(MM_USE_SKILL, skillId, targetId, level);
    const bool onSelf = targetId == g_gameState.m_accountId;
    switch (skillId) {
    case kPetTamingSkill:
        // Aiming at oneself opens no window and sends nothing, but still returns, so this id never
        // reaches the normal request.
        if (!onSelf) {
            OpenTargetWindow(WID_PETTAMINGDECEIVEWND, targetId);
        }
        return;
    case kPseudoSkillA: SendTargetRequest(0x1E5, static_cast<std::uint32_t>(targetId)); return;
    case kPseudoSkillB:
        gamereq::ChatText("[ (val1 == 20001) ]", kInfoColor);
        SendTargetRequest(0x1F9, static_cast<std::uint32_t>(targetId));
        return;
    case kCollectionSkill:
        if (!onSelf) {
            OpenTargetWindow(WID_COLLECTIONSYSTEMWND, targetId);
        }
        return;
    default: break;
    }
    if (HasWindow(WID_MERCHANTITEMMYSHOPWND)) {
        return;
    }
    // Level 0 means "use the learned level". The own record is preferred, then the other record,
    // and if neither is valid the request goes out with level 0.
    if (level == 0) {
        const SSkillRecord own = g_gameState.GetSkillRecord(skillId);
        const SSkillRecord other = g_gameState.GetOtherSkillRecord(skillId);
        level = own.valid != 0 ? own.level : other.valid != 0 ? other.level : 0;
    }
    const CPlayer* player = GetPlayer();
    // A sitting player cannot use own skills, and gets no chat line about it. Companion skills
    // pass, since someone else performs them.
    if (!IsCompanionSkill(skillId) && player != nullptr && player->m_state == kPlayerStateSitting) {
        return;
    }
    if (HasWindow(WID_CHATROOMWND)) {
        return;
    }
    const std::int32_t sp = g_gameState.GetSp();
    // The checks run in a fixed order and the first failure decides the line: the state bit, then
    // SP, then the cart. With 39 SP and no cart the player is told about SP.
    if (skillId == 154) {
        if (CGameState::OptionBit22(g_gameState.m_effectState)) {
            ChatLine(kMountedMsg, kRefusalColor, kSkillChatKind);
            return;
        }
        if (sp < 40) {
            ChatLine(kLowSpMsg, kRefusalColor, kSkillChatKind);
            return;
        }
        // A value of zero or less counts as having no cart, here and for skill 41.
        if (g_gameState.m_equipWndValue <= 0) {
            ChatLine(kNoCartMsg, kRefusalColor, kSkillChatKind);
            return;
        }
        // Opening the window does not end the use; control goes on to the request below.
        g_windowMgr.MakeWindow(WID_SELECTCARTWND);
    } else if (skillId == 41) {
        if (sp < 30) {
            ChatLine(kLowSpMsg, kRefusalColor, kSkillChatKind);
            return;
        }
        if (g_gameState.m_equipWndValue <= 0) {
            ChatLine(kNoCartMsg, kRefusalColor, kSkillChatKind);
            return;
        }
    }
    // The fields go out as level, skill, target. The ground request 0x366 starts with the same
    // level and skill pair.
    CByteWriter w = Request(0x438);
    w.U16(static_cast<std::uint16_t>(level));
    w.U16(static_cast<std::uint16_t>(skillId));
    w.U32(static_cast<std::uint32_t>(targetId));
    SendFixed(w);
    if (skillId == kExamineSkill) {
        // The monster information window names the monster this skill examined.
        g_gameState.m_examinedMonsterId = targetId;
    }
}

// The cell counterpart of UseSkillOnActor. It has no way to skip the restriction, and the record
// must be an SGroundSkill because the pointer arrives untyped.
void CGameMode::UseSkillOnCell(const void* record) {
    if (record == nullptr) {
        return;
    }
    const auto* use = static_cast<const SGroundSkill*>(record);
    if (IsSkillRestricted(use->skillId)) {
        ChatLine(kRestrictedSkillMsg, kRefusalColor);
        return;
    }
    if (IsBlockingWindowOpen()) {
        return;
    }
    // Level 0 again stands for the learned level, here taken from the player's skill record.
    const int level = use->level != 0 ? use->level : g_gameState.GetPlayerSkillRecord(use->skillId).level;
    CByteWriter w = Request(0x366);
    w.U16(static_cast<std::uint16_t>(level));
    w.U16(static_cast<std::uint16_t>(use->skillId));
    w.U16(static_cast<std::uint16_t>(use->x));
    w.U16(static_cast<std::uint16_t>(use->y));
    SendFixed(w);
}

// Stores what is being aimed for the later level changes and queries. An open collection or shop
// window leaves the previous aim completely unchanged.
void CGameMode::BeginSkillAim(int kind, const void* record, int level) {
    if (HasWindow(WID_COLLECTIONSYSTEMWND) || HasWindow(WID_MERCHANTITEMMYSHOPWND)) {
        return;
    }
    m_skillTargetKind = kind;
    // Without a record only the kind changes. PickSkill relies on this to drop the aim with kind
    // 0, and the old skill id, range and level remain.
    if (record == nullptr) {
        return;
    }
    const auto* skill = static_cast<const SSkillRecord*>(record);
    m_skillTargetSkillId = skill->skillId;
    m_skillTargetRange = skill->range;
    // Only skills with a selectable level take the caller's level. Others are fixed to the own
    // learned level, or 0 without a valid record, whatever the caller passed.
    if (QueryIsLevelUseSkill(skill->skillId)) {
        m_skillTargetLevel = level;
    } else {
        const SSkillRecord own = g_gameState.GetSkillRecord(skill->skillId);
        m_skillTargetLevel = own.valid != 0 ? own.level : 0;
    }
}

// Moves the aimed level by the step, but only for a learned skill whose level can be chosen. The
// result stays within 1 and the learned level: with 5 learned, 5 plus 1 returns to 5, and 1 minus
// 1 returns to 1.
void CGameMode::ChangeAimLevel(int step) {
    if (!QueryIsLevelUseSkill(m_skillTargetSkillId)) {
        return;
    }
    const SSkillRecord learned = g_gameState.GetPlayerSkillRecord(m_skillTargetSkillId);
    if (learned.valid == 0) {
        return;
    }
    m_skillTargetLevel += step;
    if (m_skillTargetLevel > learned.level) {
        m_skillTargetLevel = learned.level;
    }
    // Tested after the upper limit so that it has the last word: a learned level of 0 still ends
    // as 1.
    if (m_skillTargetLevel <= 0) {
        m_skillTargetLevel = 1;
    }
}

// Turns a chosen skill into either an aim or an immediate use, depending on the record's kind.
// Nothing happens during replay playback, and an unlisted kind is ignored.
void CGameMode::PickSkill(const void* record, std::intptr_t level, bool skipRestriction) {
    if (g_isReplayPlayback != 0 || record == nullptr) {
        return;
    }
    const auto* skill = static_cast<const SSkillRecord*>(record);
    if (!skipRestriction && IsSkillRestricted(skill->skillId)) {
        ChatLine(kRestrictedSkillMsg, kRefusalColor);
        return;
    }
    // Goes through the message rather than calling BeginSkillAim directly, passing the record
    // pointer and the level on as integers.
    const auto aim = [&](int kind) {
        SendMsg(MM_BEGIN_SKILL_AIM, kind, reinterpret_cast<std::intptr_t>(record), level, 0);
    };
    switch (skill->kind) {
    // Record kinds are not aim kinds, and the first two are crossed: 1 aims as 2 and 2 aims as 1,
    // while 8, 16 and 32 become 3, 4 and 5. MM_GET_SKILL_AIM returns the aim number.
    case 1: aim(2); return;
    case 2: aim(1); return;
    case 8: aim(3); return;
    case 16: aim(4); return;
    case 32: aim(5); return;
    case 4: {
        // Used at once on oneself, or on the companion whose skill it is.
        std::int32_t owner = g_gameState.m_accountId;
        if (CGameState::IsJob8000To8060(skill->skillId)) {
            owner = g_gameState.m_homunId;
        } else if (CGameState::IsJob8200Or8400Range(skill->skillId)) {
            owner = g_gameState.m_mercId;
        }
        // The restriction flag goes along because UseSkillOnActor checks again. A level of 0 is
        // resolved there too.
        SendMsg(MM_USE_SKILL, skill->skillId, owner, level, skipRestriction ? 1 : 0);
        // Clears an aim that may still be active from an earlier pick, using kind 0 and no record.
        SendMsg(MM_BEGIN_SKILL_AIM, 0, 0, 0, 0);
        return;
    }
    default: return;
    }
}

// Builds the line the caster says. A negative skill id or third argument, a missing caster or one
// of three listed skills gives no line. Despite its name, targetId is used as an actor id only for
// 334 and 335.
void CGameMode::ShoutSkill(int skillId, CGameActor* caster, int targetId) {
    if (skillId < 0 || targetId < 0 || skillId == 389 || skillId == 2290 || skillId == 2342 || caster == nullptr) {
        return;
    }
    std::string text;
    switch (skillId) {
    case 334:
    case 335: text = GetActorName(targetId) + " !!  " + MsgStr(kCoupleShoutMsg); break;
    case 336:
        // The length is bounded by the field's size, so a name that fills it without a terminator
        // is not read past its end.
        text =
            std::string(m_coupleName, strnlen(m_coupleName, sizeof(m_coupleName))) + " !!  " + QuerySkillName(skillId);
        if (g_clientInfo.ServiceType == 0) {
            text += " \xA2\xBD"; // the heart sign of code page 949
        }
        break;
    // These skills stay silent too, by returning before any text is sent.
    case 326:
    case 318:
    case 492: return;
    default: text = QuerySkillName(skillId) + " !!"; break;
    }
    // The pointer refers to the local string, which is destroyed when this function returns.
    caster->SendMsg(nullptr, AM_SAY, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
}

// Sends a ground skill that carries a text. A null text counts as empty, and a forbidden word
// stops the whole use, not just the text.
void CGameMode::SendSkillText(const void* record) {
    if (record == nullptr) {
        return;
    }
    const auto* use = static_cast<const SSkillText*>(record);
    const char* text = use->text != nullptr ? use->text : "";
    if (g_forbiddenWordFilter.ContainsForbiddenWord(text)) {
        ChatLine(kForbiddenWordMsg, kRefusalColor, 0, true);
        return;
    }
    // The record: skill id, x, y, level.
    const int skillId = use->values[0];
    const int level = use->values[3] != 0 ? use->values[3] : g_gameState.GetPlayerSkillRecord(skillId).level;
    // The same level, skill, x and y order as the 0x366 request, followed by the text in its field
    // of 80.
    CByteWriter w = Request(0x367);
    w.U16(static_cast<std::uint16_t>(level));
    w.U16(static_cast<std::uint16_t>(skillId));
    w.U16(static_cast<std::uint16_t>(use->values[1]));
    w.U16(static_cast<std::uint16_t>(use->values[2]));
    gamereq::TextField(w, text, kSkillTextField);
    SendFixed(w);
}
