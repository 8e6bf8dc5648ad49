// The local player: construction, the per-frame step, the messages and the state change.
// The command follower is in player_command.cpp, the status visuals in player_status.cpp.
#include "actors/player.h"

#include <cmath>

#include "actors/skill.h"
#include "app/sound_mgr.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"
#include "world/world.h"

// While this is 0, the constructor has the saved status visuals put on the new player.
BYTE s_statusVisualsRestored = 0;

namespace {

// The effect the constructor attaches to the player and GetStatusEffect finds again by this id.
constexpr int kStatusEffect = 164;
constexpr int kDeathEffect = 372;
constexpr int kSitting = 6;
constexpr DWORD kNeutralOverride = 0xFFFF0000;
constexpr int kMarkingMsg = 3287;
// This skill and the next open an input window with the request instead of sending it straight to
// the mode.
constexpr int kTrapSkill = 125;
constexpr int kGraffitiSkill = 220;
constexpr int kGroundSkillMsg = 68; // UIM_SET_GROUND_SKILL
constexpr DWORD kChatRed = 255;

CGameMode* Mode() { return GetCurGameMode(); }

// Takes 64 bits so that a message argument is compared whole and not cut to an int first.
bool IsOneOf(std::int64_t value, std::initializer_list<int> list) {
    for (int v : list) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

} // namespace

CPlayer::CPlayer() {
    const DWORD now = timeGetTime();
    CGameMode* mode = Mode();
    int cellX = g_gameState.m_startCellX;
    int cellY = g_gameState.m_startCellY;
    if (mode != nullptr) {
        mode->CellToWorld(cellX, cellY, &m_pos.x, &m_pos.z);
        const CWorld* world = mode->GetWorld();
        // Without ground data the player starts at height 0.
        m_pos.y = world != nullptr && world->attr != nullptr ? world->attr->GetHeight(m_pos.x, m_pos.z) : 0.0f;
        mode->WorldToCell(m_pos.x, m_pos.z, &cellX, &cellY);
    }
    m_lastMoveReqCell[0] = cellX;
    m_lastMoveReqCell[1] = cellY;
    m_cellX = cellX;
    m_cellY = cellY;
    // The direction counts steps of 45 degrees from 180: direction 5 gives 405, which the loop
    // brings down to 45. FaceCell uses the reverse of this formula.
    m_angle = static_cast<float>(g_gameState.m_startDir * 45 + 180);
    while (m_angle >= 360.0f) {
        m_angle -= 360.0f;
    }
    m_id = g_gameState.m_accountId;
    m_guildId = g_gameState.m_guildId;
    m_emblemVersion = g_gameState.m_guildEmblemVersion;
    // Lets the draw code gather the body and head quads into the picking box.
    m_collectBounds = 1;
    m_isPlayerChar = 1;
    if (g_renderer != nullptr) {
        m_screenX = g_renderer->GetHalfWidth();
        m_screenY = g_renderer->GetHalfHeight();
    }
    // The times lie one full gap in the past, so the first attack or chase need not wait.
    m_lastAttackReqTime = now - kAttackRequestGap;
    m_lastChaseTime = now - kAttackRequestGap;
    m_lastMoveReqTime = now - kAttackRequestGap;
    // The base version is named on purpose: CPlayer::SetState would reset the last requested cell
    // stored above to -1, as standing is not walking.
    CGameActor::SetState(ACTOR_STAND, 1);
    m_moveSpeed = g_gameState.m_walkSpeed;
    SetSex(g_gameState.m_sex);

    // The look goes on under the record's option words, then the saved words come back and
    // the record's are applied as a change, so that their visuals start.
    const int savedBody = m_bodyState;
    const DWORD savedEffect = m_effectState;
    const DWORD savedHealth = m_healthState;
    m_bodyState = g_gameState.m_bodyState;
    m_effectState = g_gameState.m_effectState;
    m_healthState = static_cast<DWORD>(g_gameState.m_healthState);
    SetBodyVariant(g_gameState.m_bodyStyle, 0);
    SetRobe(g_gameState.m_robe, 0);
    SPcAppearance look;
    look.job = g_gameState.GetDisplayJob();
    look.sex = g_gameState.m_sex;
    look.headStyle = g_gameState.m_headStyle;
    look.weapon = g_gameState.m_weapon;
    look.shield = g_gameState.m_shield;
    // The slots run bottom, top, middle, so the middle one belongs to accessory 3 and not to
    // accessory 2.
    look.accessory1 = g_gameState.m_accessoryBottom;
    look.accessory2 = g_gameState.m_accessoryTop;
    look.accessory3 = g_gameState.m_accessoryMid;
    look.headPalette = g_gameState.m_headPalette;
    look.bodyPalette = g_gameState.m_bodyPalette;
    look.robe = g_gameState.m_robe;
    look.bodyStyle = g_gameState.m_bodyStyle;
    SetPcAppearanceOld(look, g_gameState.m_effectState);
    m_bodyState = savedBody;
    m_effectState = savedEffect;
    m_healthState = savedHealth;
    SetOptionState(g_gameState.m_bodyState, g_gameState.m_effectState, static_cast<DWORD>(g_gameState.m_healthState),
                   false);

    // Removed first so that launching it does not leave two of the same effect on the player.
    SendMsg(this, AM_REMOVE_EFFECT, kStatusEffect, 0, 0, 0);
    m_statusEffect = LaunchEffect(kStatusEffect, 0.0f, 0.0f, 0.0f, 0.0f);
    if (s_statusVisualsRestored == 0) {
        RestoreStatusVisuals(this);
    }
}

CPlayer::~CPlayer() = default;

// Keeps the pointer while it is valid and otherwise searches by id. The id is compared as well,
// because another effect may have been created at the address of an ended one.
CTesEffect* CPlayer::GetStatusEffect() {
    // The pointer is only read once the list still holds it: an ended effect is never touched.
    if (!HasEffectObject(m_statusEffect) || m_statusEffect->m_effectId != kStatusEffect) {
        m_statusEffect = FindEffect(kStatusEffect);
    }
    return m_statusEffect;
}

bool CPlayer::ProcessCommon() { return CPc::ProcessCommon(); }

// One frame of the local player: queued messages and a due move come first, then the command, then
// the common step that acts on both. The sounds follow last, and the result of the common step is
// returned only after them.
bool CPlayer::OnProcess() {
    HoldIfStoneOrFrozen();
    ProcessOptionEffects();
    ProcessQueuedMessages();
    UpdateAttachedWindows();
    const DWORD now = timeGetTime();
    // The override lasts about 100 ms from creation; the unsigned difference stays right when the
    // timer wraps.
    if (m_useColorOverride != 0 && now - m_createTime > 100) {
        m_colorOverride = kNeutralOverride;
        m_useColorOverride = 0;
    }
    if (m_color != 0xFFFFFFFF) {
        AddColor(8, 8, 8, 8);
    }
    // A goal noted by AM_SET_MOVE_GOAL starts after half the average ping: with 80 ms the walk
    // begins once more than 40 ms have passed. AM_MOVE clears the pending mark, so this runs once
    // per goal.
    if (m_goalPending != 0 && now > m_goalTime + g_gameState.m_averagePing / 2) {
        SActorMoveRecord move{};
        move.startTick = static_cast<std::int32_t>(g_gameState.GetServerTick());
        if (CGameMode* mode = Mode()) {
            mode->WorldToSubCell(m_pos.x, m_pos.z, &move.startX, &move.startY, &move.subX, &move.subY);
        }
        move.goalX = m_lastMoveReqCell[0];
        move.goalY = m_lastMoveReqCell[1];
        // The record lives on the stack, which works because AM_MOVE reads it before SendMsg
        // returns.
        SendMsg(this, AM_MOVE, reinterpret_cast<std::int64_t>(&move), 0, 0, 0);
    }
    FollowCommand();
    const bool alive = ProcessCommon();
    ReportCellToGuide();
    PlayFrameSounds();
    // Filled by DrawLayer from the weapon's motion event. Clearing it keeps one event from
    // sounding again on every frame.
    if (!m_pendingWave.empty()) {
        CSoundMgr::PlayWave(m_pendingWave.c_str(), 0.0f, 0.0f, 0.0f, 250, 40, 1.0f);
        m_pendingWave.clear();
    }
    UpdateDisguiseMarker(GetBodyOverride() > 0);
    return alive;
}

// The guide hears of a cell only when it differs from the last one reported, not on every frame.
void CPlayer::ReportCellToGuide() {
    int x = 0;
    int y = 0;
    GetCurrentCell(x, y);
    if (x == m_guideCell[0] && y == m_guideCell[1]) {
        return;
    }
    m_guideCell[0] = x;
    m_guideCell[1] = y;
    g_naviMgr.OnPlayerCell(x, y);
}

void CPlayer::GetCurrentCell(int& x, int& y) const {
    // These members hold the goal of the latest move, so they stand in only when no mode can
    // convert the real position.
    x = m_cellX;
    y = m_cellY;
    if (CGameMode* mode = Mode()) {
        mode->WorldToCell(m_pos.x, m_pos.z, &x, &y);
    }
}

void CPlayer::SendSelf(std::int64_t message, std::int64_t a1, std::int64_t a2) { SendMsg(this, message, a1, a2, 0, 0); }

// Goes through AM_REQUEST_MOVE and is therefore subject to its minimum gap between requests.
void CPlayer::RequestMoveTo(int x, int y) { SendSelf(AM_REQUEST_MOVE, x, y); }

// Death is final on this path: once dead, every later state is ignored here. The checks read the
// old m_state, so CPc::SetState must come last.
void CPlayer::SetState(int state, int flag) {
    if (m_state == ACTOR_DEAD) {
        return;
    }
    if (state != ACTOR_WALK) {
        m_lastMoveReqCell[0] = -1;
        m_lastMoveReqCell[1] = -1;
    }
    // A click made during an attack, state 5 or sitting was held back by AM_CLICK_CELL and is sent
    // now that the state changes. The mark and cell are cleared first so that it goes out once.
    if (m_clickDeferred != 0 && (m_state == ACTOR_ATTACK || m_state == 5 || m_state == kSitting)) {
        m_clickDeferred = 0;
        const int x = m_deferredCell[0];
        const int y = m_deferredCell[1];
        m_deferredCell[0] = -1;
        m_deferredCell[1] = -1;
        RequestMoveTo(x, y);
    }
    if (state == ACTOR_DEAD) {
        if (CGameMode* mode = Mode()) {
            mode->SendMsg(kMmPointerHover, 0, 0, 0, 0);
            mode->LaunchEffectAt(&m_pos, kDeathEffect, 300, 0);
        }
        m_markerPending = 0;
    }
    CPc::SetState(state, flag);
}

// Turns towards a cell the way a standing character looks around: small turns move the head first,
// larger ones turn the body and leave the head one step aside.
void CPlayer::FaceCell(int x, int y) {
    CGameMode* mode = Mode();
    if (mode == nullptr) {
        return;
    }
    float cx = 0.0f;
    float cz = 0.0f;
    mode->CellToWorld(x, y, &cx, &cz);
    // Heading in degrees from the negative z axis: a cell towards positive x gives 90, towards
    // positive z 180, towards negative x -90, which becomes 270.
    float h = std::atan2(cx - m_pos.x, -(cz - m_pos.z)) * 180.0f / 3.14159265f;
    if (h < 0.0f) {
        h += 360.0f;
    }
    int d = static_cast<int>(m_angle - h);
    if (d < 0) {
        d += 360;
    }
    // Half a step is added so that each sector is centred on its direction: a difference of 350
    // gives 8, wrapped to 0, and 90 gives 2.
    const int k = static_cast<int>((d + 22.5f) / 45.0f) % 8;
    float body = m_angle;
    int head = m_headDir;
    switch (k) {
    case 0:
    case 4:
        head = 0;
        body = h;
        break;
    case 1:
        // One step aside only the head turns; if it is already turned that way, the next call
        // brings the body round and straightens the head.
        if (head == 1) {
            head = 0;
            body = h;
        } else {
            head = 1;
        }
        break;
    case 2:
    case 3:
        // The body stops 45 degrees short and the head covers the rest. From angle 180 to a cell
        // at 90 the body ends at 135 with head direction 1. Sectors 5 and 6 mirror this.
        head = 1;
        body = h + 45.0f;
        if (body >= 360.0f) {
            body -= 360.0f;
        }
        break;
    case 5:
    case 6:
        head = 2;
        body = h - 45.0f;
        if (body < 0.0f) {
            body += 360.0f;
        }
        break;
    default:
        if (head == 2) {
            head = 0;
            body = h;
        } else {
            head = 2;
        }
        break;
    }
    m_angle = body;
    m_headDir = head;
    // The frame doubles as the head direction here, so the pose shows the turned head at once.
    m_curFrame = head;
    m_curAction = m_baseAction + GetDirIndex(m_angle);
    // Reverses the angle formula of the constructor: a body at 45 degrees is reported as direction
    // 5.
    const int direction = ((static_cast<int>(body) + 180) / 45) % 8;
    mode->SendMsg(kMmChangeDirection, direction, head, 0, 0);
}

void CPlayer::SendGroundSkillRequest() {
    CGameMode* mode = Mode();
    const CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
    // Such a skill needs at least one marked actor; with none, or without a world, the player gets
    // a chat line and nothing is sent.
    if (CWorld::IsMarkingActors() && CGameState::IsHomunSkillId(m_skillId) &&
        (world == nullptr || world->markedActorIds.empty())) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kMarkingMsg)), kChatRed, 0, 0);
        return;
    }
    // A local record: whoever receives its address must take what it needs before the call
    // returns.
    SGroundSkillUse record{m_skillId, m_groundCell[0], m_groundCell[1], m_skillLevel};
    if (m_skillId == kTrapSkill || m_skillId == kGraffitiSkill) {
        const int id = m_skillId == kTrapSkill ? WID_TALKBOXTRAPINPUTWND : WID_GRAFFISTRBOXWND;
        if (UIWindow* window = g_windowMgr.MakeWindow(id)) {
            window->SendMsg(nullptr, kGroundSkillMsg, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        }
        return;
    }
    if (mode != nullptr) {
        mode->SendMsg(kMmUseSkillOnCell, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    }
}

int CPlayer::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                     std::int64_t a4) {
    // Anything outside 0 to 149, or using the upper 32 bits, is left to CPc before the mode and
    // time are fetched.
    if ((message >> 32) != 0 || message < 0 || message > 149) {
        return CPc::SendMsg(sender, message, a1, a2, a3, a4);
    }
    CGameMode* mode = Mode();
    const DWORD now = timeGetTime();
    auto modeMsg = [mode](int msg, std::intptr_t a = 0, std::intptr_t b = 0, std::intptr_t c = 0) {
        return mode != nullptr ? mode->SendMsg(msg, a, b, c, 0) : 0;
    };
    switch (message) {
    case AM_MOVE: {
        const auto* move = reinterpret_cast<const SActorMoveRecord*>(a1);
        // Cleared even for a null record, so the delayed move in OnProcess cannot start on top of
        // this one.
        m_goalPending = 0;
        if (move == nullptr) {
            return 0;
        }
        m_moveStartTick = static_cast<DWORD>(move->startTick);
        // The path is first sought from the start given in the record. If that fails, it is sought
        // again from where the player really stands; if both fail, the state is unchanged.
        if (FindPathTo(move->startX, move->startY, move->subX, move->subY, move->goalX, move->goalY, m_moveSpeed)) {
            m_cellX = move->goalX;
            m_cellY = move->goalY;
            SetState(ACTOR_WALK, 1);
            m_pathCellIndex = 0;
        } else if (mode != nullptr) {
            int x = 0;
            int y = 0;
            int sx = 0;
            int sy = 0;
            mode->WorldToSubCell(m_pos.x, m_pos.z, &x, &y, &sx, &sy);
            if (FindPathTo(x, y, sx, sy, move->goalX, move->goalY, m_moveSpeed)) {
                m_cellX = move->goalX;
                m_cellY = move->goalY;
                SetState(ACTOR_WALK, 1);
            }
        }
        return 0;
    }
    case AM_STOP: SetState(ACTOR_STAND, 1); return 0;
    case AM_SET_MOVE_GOAL:
        // Only noted here; OnProcess starts the walk after half the ping unless an AM_MOVE arrives
        // earlier.
        m_goalPending = 1;
        m_goalTime = now;
        m_lastMoveReqCell[0] = static_cast<int>(a1);
        m_lastMoveReqCell[1] = static_cast<int>(a2);
        return 0;
    case AM_ATTACK_ACTOR: {
        if (IsSitting() || IsConcealed()) {
            return 0;
        }
        const CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
        const CGameActor* target = world != nullptr ? world->FindActor(static_cast<int>(a1)) : nullptr;
        // An actor that cannot be found leaves the earlier command running.
        if (target != nullptr) {
            m_commandTarget = static_cast<int>(a1);
            // The limit is a third above the player's own value: with 150 it is 200, so a target
            // at 201 gets kAttackPresent and one at 200 kAttackWalking.
            m_command = target->m_moveSpeed > m_moveSpeed * 4 / 3 ? kAttackPresent : kAttackWalking;
            m_requestSent = 0;
            m_attackMode = static_cast<int>(a2);
            m_requestCount = 0;
        }
        return 0;
    }
    case AM_CANCEL_COMMAND:
        m_requestSent = 0;
        m_command = kNone;
        modeMsg(kMmSetClickHold);
        return 0;
    case AM_COMMAND_RELEASE:
        if ((m_command == kAttackWalking || m_command == kAttackPresent || m_command == kGroundObject) &&
            m_attackMode != 0) {
            m_attackMode = 2;
            // If a request was already counted, the release ends the attack; otherwise the command
            // stays until its first request.
            if (m_requestCount != 0) {
                SendSelf(AM_CANCEL_COMMAND);
                modeMsg(kMmStopAttack);
            }
        } else if (m_command == kSkillOnActor) {
            modeMsg(kMmSetClickHold);
        }
        return 0;
    case AM_FACE_CELL:
        if (m_state == ACTOR_STAND || m_state == ACTOR_DAMAGED || m_state == kSitting) {
            FaceCell(static_cast<int>(a1), static_cast<int>(a2));
        }
        return 0;
    case AM_CLICK_CELL:
        SendSelf(AM_CANCEL_COMMAND);
        // In these states the cell is kept for SetState to send later; otherwise it is requested
        // at once and any older held cell is dropped.
        if (m_state == ACTOR_ATTACK || m_state == 5 || m_state == kSitting) {
            m_clickDeferred = 1;
            m_deferredCell[0] = static_cast<int>(a1);
            m_deferredCell[1] = static_cast<int>(a2);
        } else {
            m_clickDeferred = 0;
            m_deferredCell[0] = -1;
            m_deferredCell[1] = -1;
            RequestMoveTo(static_cast<int>(a1), static_cast<int>(a2));
        }
        return 0;
    case AM_PICK_UP_ITEM:
        if (!IsSitting() && !IsConcealed()) {
            m_command = kPickUp;
            m_commandTarget = static_cast<int>(a1);
        }
        return 0;
    case AM_REQUEST_ATTACK: modeMsg(kMmReqAction, 0, m_commandTarget); return 0;
    case AM_TOGGLE_SIT:
    // Both messages act alike: the current state alone decides between the two requests, and any
    // state but standing and sitting sends nothing.
    case AM_TOGGLE_SIT + 1:
        if (IsConcealed()) {
            return 0;
        }
        if (m_state == ACTOR_STAND) {
            modeMsg(kMmReqAction, 2, m_commandTarget);
        } else if (m_state == kSitting) {
            modeMsg(kMmReqAction, 3, m_commandTarget);
        }
        return 0;
    case AM_REQUEST_ATTACK_REPEAT: {
        const CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
        const CGameActor* target = world != nullptr ? world->FindActor(m_commandTarget) : nullptr;
        // A target of object type 7 gets no repeated attack, while one that cannot be found is
        // still sent.
        if (target == nullptr || target->m_objectType != 7) {
            modeMsg(kMmReqAction, 7, m_commandTarget);
        }
        return 0;
    }
    case AM_USE_SKILL_ON_ACTOR:
        // While concealed only the listed skills pass. The ground version below has the same list
        // without 592.
        if (IsSitting() || (IsConcealed() && !IsOneOf(a2, {137, 212, 529, 530, 592}))) {
            return 0;
        }
        // Stores the intention only; FollowCommand works on it from the next frame step.
        m_command = kSkillOnActor;
        m_commandTarget = static_cast<int>(a1);
        m_skillId = static_cast<int>(a2);
        return 0;
    case AM_SEND_SKILL_REQUEST: modeMsg(kMmUseSkillOnActor, m_skillId, m_commandTarget, m_skillLevel); return 0;
    case AM_CHASE_TARGET:
        if (IsSitting() || IsConcealed()) {
            return 0;
        }
        // Repeating the message switches between the two attack commands; from any other command
        // it starts with kAttackWalking.
        m_command = m_command == kAttackWalking ? kAttackPresent : kAttackWalking;
        m_lastChaseTime = now - kAttackRequestGap;
        m_commandTarget = static_cast<int>(a1);
        m_requestSent = 0;
        m_requestCount = 0;
        m_lastMoveReqCell[0] = -1;
        m_lastMoveReqCell[1] = -1;
        return 0;
    case AM_USE_SKILL_ON_CELL:
        if (IsSitting() || (IsConcealed() && !IsOneOf(a1, {137, 212, 529, 530}))) {
            return 0;
        }
        m_command = kSkillOnCell;
        m_skillId = static_cast<int>(a1);
        m_groundCell[0] = static_cast<int>(a2);
        m_groundCell[1] = static_cast<int>(a3);
        m_commandTarget = 0;
        return 0;
    case AM_SEND_GROUND_SKILL_REQUEST: SendGroundSkillRequest(); return 0;
    case AM_SET_SKILL_LEVEL: m_skillLevel = static_cast<int>(a1); return 0;
    case AM_REQUEST_MOVE:
        // A request inside the gap is dropped, not queued, so callers cannot count on every one
        // being sent.
        if (now <= m_lastMoveReqTime + kMoveRequestGap) {
            return 0;
        }
        m_lastMoveReqTime = now;
        modeMsg(kMmRequestMove, static_cast<std::intptr_t>(a1), static_cast<std::intptr_t>(a2));
        return 0;
    case AM_COMMAND_STORE_USE: {
        if (IsSitting() || IsConcealed()) {
            return 0;
        }
        // Read as an array of 32-bit values, with the skill at index 1 and its level at index 3.
        // The record must hold at least four; null gives 0 for both.
        const auto* record = reinterpret_cast<const std::int32_t*>(a2);
        m_command = kGroundObject;
        m_skillId = record != nullptr ? record[1] : 0;
        m_skillLevel = record != nullptr ? record[3] : 0;
        m_commandTarget = static_cast<int>(a1);
        m_attackMode = static_cast<int>(a3);
        m_requestSent = 0;
        m_requestCount = 0;
        return 0;
    }
    case AM_END_PATH: m_path.GetCells().clear(); return 0;
    default: return CPc::SendMsg(sender, message, a1, a2, a3, a4);
    }
}
