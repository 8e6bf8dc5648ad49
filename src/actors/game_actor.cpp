/*
 * Drives an actor from tick to tick: its state, motions, waiting hits, fading and picking record.
 * SetState chooses the act for a state and starts its motion; ProcessCommon then steps whatever
 * m_state holds and returns many states to standing once their motion is finished. OnProcess runs
 * the fade and that step first, and a false from either ends the actor; waiting messages, windows,
 * sounds and option effects follow. The job is stored in its unmounted form, and the shown one is
 * worked out from the option bits when asked for.
 */
#include "actors/game_actor.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "actors/player.h"
#include "foundation/msg_format.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/act_res.h"
#include "graphics/renderer.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/service_type_rules.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace {

// Mounted variants: the option bit, the base jobs and their mounted jobs, in rule order.
struct MountRule {
    bool (*bit)(std::uint32_t);
    std::initializer_list<int> bases;
    // Runs parallel to `bases`: a job found at one index there becomes the job at the same index
    // here, so both lists must have the same length.
    std::initializer_list<int> mounted;
};

// Order decides when several bits are set, because the first rule that has its bit set and lists
// the job wins: 4054 with bits 19 and 23 becomes 4080, not 4088.
const MountRule kMountRules[] = {
    {CGameState::OptionBit5,
     {7, 14, 4008, 4030, 4015, 4066, 4073, 4102, 4037},
     {13, 21, 4014, 4036, 4022, 4082, 4083, 4110, 4044}},
    {CGameState::OptionBit15, {4047}, {4048}},
    {CGameState::OptionBit19, {4054, 4060, 4096}, {4080, 4081, 4109}},
    {CGameState::OptionBit23, {4054, 4060}, {4088, 4089}},
    {CGameState::OptionBit24, {4054, 4060}, {4090, 4091}},
    {CGameState::OptionBit25, {4054, 4060}, {4092, 4093}},
    {CGameState::OptionBit26, {4054, 4060}, {4094, 4095}},
    {CGameState::OptionBit21, {4056, 4062, 4098}, {4084, 4085, 4111}},
    {CGameState::OptionBit22, {4058, 4064, 4100}, {4086, 4087, 4112}},
    {CGameState::OptionBit15, {4226}, {4238}},
};

// Acts of the states in the full and the short table (while a body override is on).
struct StateActs {
    int full;
    int shortAct;
};

// The acts are multiples of 8, and SetState adds the direction index to the one chosen. A state
// without an entry gets act 0, or 16 while a body override is on.
StateActs ActsOf(int state) {
    switch (state) {
    case 0: return {0, 0};
    case 1: return {8, 8};
    case 2: return {80, 16};
    case 3: return {64, 32};
    case 4: return {48, 24};
    case 5: return {24, 16};
    case 9: return {88, 16};
    case 11: return {32, 16};
    case 12: return {40, 16};
    case 13: return {80, 16};
    case 31: return {80, 16};
    case 45: return {96, 16};
    default: return {0, 16};
    }
}

bool IsMercenaryJob(int job) { return CGameState::IsJob6001To6052(job); }

CGameMode* Mode() { return GetCurGameMode(); }

CWorld* World() {
    CGameMode* mode = Mode();
    return mode != nullptr ? mode->GetWorld() : nullptr;
}

// The ground height of the world's attribute grid at (x, z) (model boxes play no part);
// `otherwise` without a world or a grid.
float GridHeight(float x, float z, float otherwise) {
    const CWorld* world = World();
    return world != nullptr && world->attr != nullptr ? world->attr->GetHeight(x, z) : otherwise;
}

// Guild emblems show in worlds with the second map-kind flag and without the third.
bool IsEmblemWorld() {
    const CWorld* world = World();
    return world != nullptr && world->mapKindFlag2 != 0 && world->mapKindFlag3 == 0;
}

// What is added to an actor's depth in its picking record, so that of overlapping actors
// the pointer picks the one the click is meant for. With the game mode's two picking flags
// equal monsters come first (and, in emblem worlds, the players of other guilds); with them
// different (Shift held, or a friendly skill aimed) player characters do (in emblem
// worlds, those of the own guild).
int PickingDepthBonus(int job, int objectType, int guildId) {
    const CGameMode* mode = Mode();
    const bool differ = mode != nullptr && mode->PickingFlagsDiffer();
    if (IsPlayerJob(job)) {
        if (IsEmblemWorld()) {
            return differ == g_gameState.IsOwnGuildId(guildId) ? 400 : 100;
        }
        return differ ? 400 : 100;
    }
    if (CGameState::IsNpcJob(job)) {
        return differ ? 100 : 200;
    }
    if (IsMonsterJob(job)) {
        // Type 7 stays at 50 in both flag settings, below the bonus of other monsters, players and
        // NPCs, so it gives way to them where they overlap at about the same depth.
        return objectType == 7 ? 50 : (differ ? 200 : 400);
    }
    return IsMercenaryJob(job) ? 200 : 0;
}

// The actor of an id: the local player for its own id, else the world's actor.
CGameActor* FindGameActor(int id) {
    const CWorld* world = World();
    return world != nullptr ? world->GetGameActor(id) : nullptr;
}

// A name for a chat line: cut at its first '#', message 1604 when empty.
std::string LineName(int id) {
    CGameMode* mode = Mode();
    std::string name = mode != nullptr ? mode->GetActorName(id) : std::string();
    const std::size_t hash = name.find('#');
    if (hash != std::string::npos) {
        name.resize(hash);
    }
    return name.empty() ? std::string(MsgStr(1604)) : name;
}

int PlayerId() {
    const CWorld* world = World();
    return world != nullptr && world->player != nullptr ? world->player->m_id : g_gameState.m_accountId;
}

} // namespace

bool IsMonsterJob(int job) { return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999); }

bool IsPlayerJob(int job) { return CGameState::IsPlayerJob(job); }

// The progress times lie 5 and 10 seconds in the past, so a new actor counts as having no cast
// running. Both are computed from m_lastProcessTime, which must therefore be declared before them
// in the class.
CGameActor::CGameActor()
    : m_lastProcessTime(timeGetTime()), m_lastServerTick(g_gameState.GetServerTick()),
      m_progressEnd(m_lastProcessTime - 5000), m_progressStart(m_lastProcessTime - 10000) {
    m_hasShadow = 1;
    m_collectBounds = 1;
    m_isShown = 1;
    m_id = -1;
    m_color = 0xFFFFFFFF;
}

CGameActor::~CGameActor() { DestroyWindows(); }

bool CGameActor::OnProcess() {
    if (!UpdateVanish()) {
        return false;
    }
    if (!ProcessCommon()) {
        return false;
    }
    // Handled after the state step, so a state that a queued hit sets here is first stepped on the
    // next call.
    ProcessQueuedMessages();
    UpdateAttachedWindows();
    PlayFrameSounds();
    ProcessOptionEffects();
    return true;
}

void CGameActor::Render(const C3dMatrix& view) {
    if (m_isVisible == 0) {
        return;
    }
    DrawShadow(view, m_scale);
    const int job = GetDisplayJob();
    if (IsMercenaryFigureJob(job)) {
        DrawMercenary(view, job);
    } else {
        DrawBody(view, false);
    }
}

// The answer depends on m_baseAction as well as on the angle, so the act has to be set before the
// direction is asked for. SetState keeps to this order.
int CGameActor::GetDirIndex(float angle) {
    const int job = GetDisplayJob();
    const bool walkingActs = m_baseAction == 0 || m_baseAction == 8 || m_baseAction == 16;
    const bool rounded = (IsPlayerJob(job) && walkingActs) || (job >= 46 && job <= 999 && m_baseAction == 0) ||
                         (CGameState::IsJob6018To6052(job) && walkingActs);
    return GetDirIndexRounded(angle, rounded);
}

// Clears m_attackFrame to -1, which is why SetState writes the real attack frame after this call
// and not before it.
void CGameActor::SetActIndex(int act, int ignored, int mode) {
    CRenderObject::SetActIndex(act, ignored, mode);
    m_keepAngle = 0;
    m_attackFrame = -1.0f;
}

void CGameActor::AddPickingInfo(const CScreenBox& box, float x, float y) {
    if (m_collectBounds != 0 && m_notPickable != 1) {
        // Evaluated once, on first use: 40 pixels times the horizontal scale, or plain 40 without
        // a renderer.
        static const int minSize = static_cast<int>((g_renderer != nullptr ? g_renderer->GetXScale() : 1.0f) * 40.0f);
        const int job = GetDisplayJob();
        const int bonus = PickingDepthBonus(job, m_objectType, GetGuildId());
        auto record = std::make_unique<PickingInfo>();
        // The two sides are sorted here, so the width computed below cannot be negative for a box
        // whose minX is the larger one.
        record->left = std::min(box.minX, box.maxX);
        record->top = box.minY;
        record->right = std::max(box.minX, box.maxX);
        record->bottom = box.maxY;
        record->depthA = box.depth + static_cast<float>(bonus);
        record->depthB = box.depth + static_cast<float>(bonus);
        const int width = static_cast<int>(record->right - record->left);
        if (width < minSize) {
            // Small actors get a larger click area around the same centre: with a minimum of 40, a
            // width of 10 grows by 15 on both sides. The halving is whole-numbered, so a width of
            // 11 grows by 14 and ends at 39.
            const float half = static_cast<float>((minSize - width) / 2);
            record->left -= half;
            record->right += half;
        }
        const int height = static_cast<int>(record->bottom - record->top);
        if (height < minSize) {
            const float half = static_cast<float>((minSize - height) / 2);
            record->top -= half;
            record->bottom += half;
        }
        record->id = m_id;
        record->job = job;
        record->kind = m_objectType == 7 ? 3 : (IsMercenaryJob(job) || m_objectType == 9 || m_objectType == 10) ? 4 : 0;
        record->extra = m_entryExtra;
        g_actorPickNode.Insert(std::move(record));
    }
    // Done for actors that cannot be picked as well; they skip the record but still need their
    // place on the screen.
    SetScreenPos(x, y);
}

void CGameActor::UpdateScreenPos(const C3dMatrix& view) {
    if (g_renderer == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    g_renderer->ProjectPoint(m_pos, view, &x, &y);
    SetScreenPos(x, y);
}

// A set bit whose rule does not list the job is passed over and the search goes on. Job 14 with
// bit 5 is found at index 1 and gives 21; a job that no active rule lists comes back unchanged.
int CGameActor::GetMountedJob(int job, DWORD bits) {
    for (const MountRule& rule : kMountRules) {
        if (!rule.bit(bits)) {
            continue;
        }
        const auto* base = std::find(rule.bases.begin(), rule.bases.end(), job);
        if (base != rule.bases.end()) {
            return *(rule.mounted.begin() + (base - rule.bases.begin()));
        }
    }
    return job;
}

// Needs no option bits, because no mounted job stands in two rules: 4088 leads to 4054 alone. Keep
// it so when adding a rule, or the way back becomes ambiguous.
int CGameActor::GetBaseJob(int job) {
    for (const MountRule& rule : kMountRules) {
        const auto* mounted = std::find(rule.mounted.begin(), rule.mounted.end(), job);
        if (mounted != rule.mounted.end()) {
            return *(rule.bases.begin() + (mounted - rule.mounted.begin()));
        }
    }
    return job;
}

int CGameActor::GetEffectHeightOffset() const {
    CGameMode* mode = GetCurGameMode();
    const CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
    const bool isPlayer = world != nullptr && world->player == this;
    // The local player passes this test whatever its job is; for other actors, those that are
    // neither player characters nor NPCs get no offset.
    if (!isPlayer && !CGameState::IsPlayerJob2(m_job) && !CGameState::IsNpcJob(m_job)) {
        return 0;
    }
    const bool mounted = m_ridingCostume != 0;
    if (CGameState::IsSmallBodyJob(m_job)) {
        return mounted ? 10 : -20;
    }
    if (m_job >= 4217 && m_job <= 4221) {
        return mounted ? -40 : -30;
    }
    return mounted ? 30 : 0;
}

// Bit 12 beats everything. Bit 15 switches off the figures 26, 27 and 28 and leads straight to the
// mount rules, which have entries of their own for that bit.
int CGameActor::GetDisplayJob() const {
    const DWORD bits = m_effectState;
    if (CGameState::OptionBit12(bits)) {
        return 22;
    }
    if (!CGameState::OptionBit15(bits)) {
        if (CGameState::OptionBit16(bits)) {
            return 26;
        }
        if (CGameState::OptionBit18(bits)) {
            return 27;
        }
        if (CGameState::OptionBit27(bits)) {
            return 28;
        }
    }
    return GetMountedJob(m_baseJob, bits);
}

// The mounted form is taken off before storing, so that GetDisplayJob can follow the option bits
// alone: 4080 is kept as 4054 and shows as 4080 again only while bit 19 is set.
void CGameActor::SetJob(int job) {
    m_baseJob = GetBaseJob(job);
    SetJobSprite(GetDisplayJob());
}

// Decided by the object's class and not by its id, so it still holds after StartVanish has set the
// id to -1.
bool CGameActor::IsLocalPlayer() const { return dynamic_cast<const CPlayer*>(this) != nullptr; }

// -1 means no override. A forced body comes first, then the game state's value for the local
// player; for others the highest level in use wins, so levels 0 to 2 holding 5, -1 and 7 give 7. A
// stored 0 counts as in use and hides the lower levels.
int CGameActor::GetBodyOverride() const {
    if (m_forcedBody != -1) {
        return m_forcedBody;
    }
    if (IsLocalPlayer()) {
        return g_gameState.GetBodyOverride();
    }
    for (int level = 2; level >= 0; --level) {
        if (m_bodyOverride[level] != -1) {
            return m_bodyOverride[level];
        }
    }
    return -1;
}

void CGameActor::SetBodyOverride(int job, int level) {
    if (level < 0 || level > 2) {
        return;
    }
    m_overrideBodyHeight = 0;
    if (IsLocalPlayer()) {
        g_gameState.SetBodyOverride(job, level);
    } else {
        m_bodyOverride[level] = job;
    }
    SetJobSprite(job > 0 ? job : GetDisplayJob());
    // Entering the same state again picks its act anew from the full or the short table. The
    // override has to be stored before this, since SetState reads it through GetBodyOverride.
    SetState(m_state, 1);
}

// A value of -1 lifts the forced body. The three override levels are not touched, so they count
// again afterwards.
void CGameActor::SetForcedBody(int job) {
    m_overrideBodyHeight = 0;
    m_forcedBody = job;
    SetJobSprite(job > 0 ? job : GetDisplayJob());
    SetState(m_state, 1);
}

void CGameActor::MakeEmblemWindow() {
    const DWORD service = g_clientInfo.ServiceType;
    if (!IsEmblemWorld() || service == 3 || service == 8 || service == 9) {
        return;
    }
    if (CGameMode* mode = Mode()) {
        mode->MakeEmblemWnd(this, GetGuildId(), GetEmblemVersion());
    }
}

void CGameActor::CloseEmblemWindow() {
    if (IsEmblemWorld() && m_emblemWnd != nullptr) {
        g_windowMgr.DestroyWindowLater(m_emblemWnd);
        // Cleared at once although the window is destroyed later, so a second call cannot hand the
        // same window over again.
        m_emblemWnd = nullptr;
    }
}

void CGameActor::CloseWordWindow() {
    if (m_wordDisplayWnd != nullptr) {
        g_windowMgr.DestroyWindowLater(m_wordDisplayWnd);
        m_wordDisplayWnd = nullptr;
    }
}

void CGameActor::HoldIfStoneOrFrozen() {
    if (m_bodyState == 1 || m_bodyState == 2) {
        m_isMotionFrozen = 1;
    }
}

// The value is capped at kMaxAttackSpeed, which keeps the factor above 0 and at most 1: half the
// maximum gives 0.5. Both factors are set to the same result.
void CGameActor::SetAttackSpeed(int value) {
    // A speed the server sends as 0 or below would stop or reverse the clock.
    if (value <= 0) {
        return;
    }
    m_speedFactor = static_cast<float>(std::min(value, kMaxAttackSpeed)) / static_cast<float>(kMaxAttackSpeed);
    m_attackSpeedFactor = m_speedFactor;
}

void CGameActor::FaceTarget() {
    const CGameActor* target = FindGameActor(m_targetId);
    // An actor that is its own target has no direction to turn to and keeps its angle.
    if (target != nullptr && target != this) {
        LookAt(target->m_pos.x, target->m_pos.z);
    }
}

// SetState calls this when the actor stands, attacks, is hit or enters state 12, and calls
// UnregisterCell when it walks. A dead actor keeps its cell until StepDead finds the motion
// finished and the queue empty.
void CGameActor::RegisterCell() {
    CGameMode* mode = Mode();
    if (mode == nullptr || mode->GetWorld() == nullptr) {
        return;
    }
    int x = 0;
    int y = 0;
    mode->WorldToCell(m_pos.x, m_pos.z, &x, &y);
    mode->SendMsg(MM_SET_ACTOR_CELL, m_id, x, y, 0);
}

void CGameActor::UnregisterCell() {
    if (CGameMode* mode = Mode()) {
        mode->SendMsg(MM_ERASE_ACTOR_CELL, m_id, 0, 0, 0);
    }
}

// Gives states between 16 and 50 their fixed frames and running times. `single` plays a range of
// frames and ends on its last; `sequence` plays five listed frames, the fifth from another act if
// one is given. m_spTickDiv is set here because neither play method sets it. False means that the
// state has no entry.
bool CGameActor::StartStateMotion(int state, int act) {
    auto single = [&](int div, int first, int last, DWORD ms) {
        m_spTickDiv = static_cast<BYTE>(div);
        PlaySpecialMotion(act, first, last, act, last, 1, ms, 0);
    };
    auto sequence = [&](int div, std::initializer_list<int> frames, DWORD ms, int act5 = -1) {
        m_spTickDiv = static_cast<BYTE>(div);
        int acts[5] = {act, act, act, act, act};
        int list[5] = {};
        // Copies without a check, so a list may hold at most five frames; places it leaves
        // unfilled stay at frame 0.
        std::copy(frames.begin(), frames.end(), list);
        if (act5 >= 0) {
            acts[4] = act5;
        }
        PlayMotionSequence(acts, list, 1, ms, 0);
    };
    auto removeAll = [this](int id) {
        // Loops because the same effect id may be on the actor more than once. It ends only when
        // the removal message makes HasEffect false.
        while (HasEffect(id)) {
            SendMsg(this, AM_REMOVE_EFFECT, id, 0, 0, 0);
        }
    };
    const int job = GetDisplayJob();
    // Drawn once per call, so that the first and last frame given in states 37 and 41 agree and a
    // single frame is held.
    const bool even = (Random() & 1) == 0;
    switch (state) {
    case 16:
        m_spTickDiv = 10;
        // 99999999 ms is nearly 28 hours, so in practice the loop over frames 1 to 3 runs until
        // another motion replaces it.
        PlaySpecialMotion(act, 1, 3, 0, 0, 1, 99999999, 1);
        break;
    case 17:
        m_spTickDiv = 10;
        PlaySpecialMotion(act, 1, 3, act, 1, 1, 99999999, 1);
        break;
    case 18: single(10, 0, 0, 3000); break;
    case 19:
        sequence(10, {0, 0, 0, 1, 1}, 3000);
        if (job < 4217 || job > 4221) {
            removeAll(446);
            removeAll(445);
            LaunchEffect(445, 0, 0, 0, 0);
            LaunchEffect(411, 0, 0, 0, 0);
        }
        break;
    case 20: sequence(10, {1, 1, 1, 1, 5}, 3000, 8); break;
    case 21:
    case 22:
    case 23:
    case 24:
    case 25: {
        // Indexed by the state less 21: state 22 shows frame 2 and state 25 shows frame 1.
        static const int kFrames[5] = {0, 2, 3, 4, 1};
        single(10, kFrames[state - 21], kFrames[state - 21], 2000);
        LaunchEffect(449, 0, 0, 0, 0);
        break;
    }
    case 26:
        if (job == 4049 || job == 4227) {
            sequence(4, {4, 5, 6, 7, 2}, 500);
        } else {
            sequence(4, {2, 3, 4, 4, 4}, 500);
        }
        break;
    case 27: single(10, 5, 5, 3000); break;
    case 28: sequence(10, {0, 1, 2, 3, 4}, 1000); break;
    case 30: single(10, 1, 1, 2000); break;
    case 31: sequence(5, {3, 5, 7, 8, 2}, 500); break;
    case 32: sequence(5, {4, 5, 6, 7, 2}, 500); break;
    case 33: single(10, 2, 2, 1000); break;
    case 34: single(10, 3, 3, 1000); break;
    case 35: single(6, 0, 1, 500); break;
    case 36: single(6, 2, 5, 1000); break;
    case 37: single(10, even ? 3 : 2, even ? 3 : 2, 500); break;
    case 38:
        if (even) {
            sequence(6, {3, 2, 1, 0, 0}, 1000);
        } else {
            single(6, 0, 3, 1000);
        }
        break;
    case 39:
    case 48: single(6, 4, 5, 500); break;
    case 40: single(6, 0, 2, 500); break;
    case 41: single(10, even ? 2 : 1, even ? 2 : 1, 500); break;
    case 42: single(10, 0, 0, 500); break;
    case 43: single(10, 5, 5, 500); break;
    case 44: single(10, 4, 4, 500); break;
    case 46:
        sequence(20, {0, 0, 0, 1, 1}, 3000);
        removeAll(446);
        removeAll(1072);
        LaunchEffect(1072, 0, 0, 0, 0);
        LaunchEffect(411, 0, 0, 0, 0);
        break;
    case 47:
        m_spTickDiv = 6;
        PlaySpecialMotion(act, 0, 3, act, 0, 1, 9999999, 1);
        break;
    case 49:
        single(6, 0, 7, 1000);
        // SetState stores state 49 as 7, and state 7 goes back to standing when the motion counts
        // as finished. A flag left over from the motion before could end this one at once.
        m_isMotionFinished = 0;
        break;
    case 50: single(10, 0, 0, 9999999); break;
    default: return false;
    }
    return true;
}

void CGameActor::SetState(int state, int flag) {
    // Any state change, even one refused below, ends the companions' pending motions.
    g_gameState.m_homunPendingMotion = 0;
    g_gameState.m_mercPendingMotion = 0;
    // Death is final as far as this method goes: no later call takes the actor out of it. A locked
    // state and a request for -1 are dropped in the same way.
    if (m_state == ACTOR_DEAD || m_stateLocked != 0 || state == -1) {
        return;
    }
    // A slide that is cut short jumps to its end, so the actor does not stay between two places
    // when the new state begins.
    if (m_state == ACTOR_DAMAGED && flag == 1) {
        m_pos.x = m_slideTargetX;
        m_pos.z = m_slideTargetZ;
        m_pos.y = GridHeight(m_pos.x, m_pos.z, m_pos.y);
    }
    const StateActs acts = ActsOf(state);
    // The test is for 1 or more, so an override of 0 keeps the full table. State 2 takes act 80
    // there and act 16 under an override.
    int act = GetBodyOverride() >= 1 ? acts.shortAct : acts.full;
    // No state has act 80 in the short table, so an actor with a body override never gets the
    // second attack act here.
    if (state == ACTOR_CASTING && act == 80 && UsesSecondAttack()) {
        act = 88;
    }
    switch (state) {
    case ACTOR_STAND:
        SetActIndex(act, 4, 0);
        if (!IsSpecialActorId(static_cast<unsigned>(m_id))) {
            m_isMotionFinished = 1;
        }
        RegisterCell();
        break;
    case ACTOR_WALK:
        // A sliding actor keeps its present act, yet it still gives up its cell below.
        if (m_isSliding == 0) {
            SetActIndex(act, 6, 0);
        }
        UnregisterCell();
        break;
    case 7:
        // State 6 is not interrupted by a request for 7: leaving here keeps the act, the state and
        // the motion clock as they are.
        if (m_state == 6) {
            return;
        }
        [[fallthrough]];
    case ACTOR_ATTACK:
    case 9:
        SetActIndex(act, 3, 1);
        FaceTarget();
        if (GetDisplayJob() == 1285) {
            LaunchRangedAttack(m_targetId, 28.0f);
        }
        // Has to come after SetActIndex, which resets the value to -1.
        m_attackFrame = static_cast<float>(GetAttackFrameIndex());
        RegisterCell();
        break;
    case ACTOR_DEAD:
        // Both kinds of special motion and any hold are ended first, as they would keep the death
        // act from playing.
        m_spActive = 0;
        m_seqActive = 0;
        m_isMotionFrozen = 0;
        if (m_bodyState == 2) {
            SendMsg(this, AM_HIDE_FROZEN, 0, 0, 0, 0);
            SendMsg(this, AM_THAW_EFFECT, 0, 0, 0, 0);
        }
        m_isLying = 1;
        m_isMotionFinished = 0;
        SetActIndex(act, 4, 1);
        break;
    case ACTOR_DAMAGED:
        // A hit does not break into a running special motion: the state, act and cell stay
        // unchanged.
        if (m_spActive != 0 || m_seqActive != 0) {
            return;
        }
        if (CGameActor* target = FindGameActor(m_targetId)) {
            target->SendMsg(this, AM_END_CAST_CIRCLE, 0, 0, 0, 0);
        }
        SetActIndex(act, 5, 1);
        RegisterCell();
        break;
    case 5:
        m_poseStarted = 0;
        m_isMotionFrozen = 0;
        SetActIndex(act, 6, 1);
        break;
    case 11: SetActIndex(act, 6, 1); break;
    case 12:
        SetActIndex(act, 3, 1);
        RegisterCell();
        break;
    case ACTOR_CASTING:
        if (CGameState::IsPlayerJob2(GetDisplayJob())) {
            SetActIndex(act, 4, 1);
        } else {
            SetActIndex(16, 4, 1);
        }
        // The cast pose is held, so its end cannot come from the motion; ProcessCommon releases it
        // when m_progressEnd is reached.
        m_isMotionFrozen = 1;
        break;
    case ACTOR_STATE_45: SetActIndex(act, 3, 1); break;
    default:
        if (state >= 16 && state <= 50 && state != 29) {
            // State 31 takes act 80 even under a body override, where the table would give 16.
            StartStateMotion(state, state == 31 ? 80 : act);
        }
        break;
    }
    m_curAction = m_baseAction + GetDirIndex(m_angle);
    // Remembers only a state of 0 or 6, so passing through an attack or a hit does not overwrite
    // the last one of these.
    if (m_state == 0 || m_state == 6) {
        m_prevState = m_state;
    }
    m_state = state == ACTOR_STATE_49 ? 7 : state;
    m_motionStartTime = timeGetTime();
}

bool CGameActor::UsesSecondAttack() {
    // One 64-bit number carries two values, the first in the low half and the second in the high
    // half: 0x0000000500000003 gives 3 and 5.
    const long long hands = GetHandItems();
    return g_gameState.UsesSecondAttackAction(GetDisplayJob(), m_sex, static_cast<int>(hands),
                                              static_cast<int>(static_cast<unsigned long long>(hands) >> 32));
}

// Returns the first frame whose event is named "atk". Without one it takes the last frame but one,
// so 8 frames give 6; a single frame, none at all or no resource gives 0.
int CGameActor::GetAttackFrameIndex() {
    if (m_actRes == nullptr) {
        return 0;
    }
    const int count = m_actRes->GetMotionCount(m_curAction);
    for (int i = 0; i < count; ++i) {
        const CActMotion* motion = m_actRes->GetMotion(m_curAction, i);
        if (motion->eventId != -1 && std::string(m_actRes->GetEventName(motion->eventId)) == "atk") {
            return i;
        }
    }
    return count > 1 ? count - 2 : 0;
}

void CGameActor::StartVanish() {
    m_id = -1;
    m_shownMarker = 0;
    m_hasShadow = 0;
    m_vanishTime = timeGetTime() + kVanishMs;
    // 0 in m_vanishTime means that no fade is running, so an end time that wraps round to exactly
    // 0 is moved on by one millisecond.
    if (m_vanishTime == 0) {
        m_vanishTime = 1;
    }
}

bool CGameActor::UpdateVanish() {
    if (m_vanishTime == 0) {
        return true;
    }
    const DWORD now = timeGetTime();
    // The signed difference keeps the comparison right when the millisecond clock wraps round
    // between the two times.
    if (static_cast<int>(now - m_vanishTime) >= 0) {
        return false;
    }
    const DWORD left = m_vanishTime - now;
    // Full alpha until the last 512 ms, then half the time left: 300 ms give 150. At 511 ms the
    // value is still 255, so the fade starts without a jump.
    const DWORD alpha = left < 512 ? left / 2 : 255;
    m_color = (m_color & 0x00FFFFFF) | alpha << 24;
    return true;
}

void CGameActor::StepSlide(DWORD now) {
    const DWORD remaining = m_motionStartTime + kSlideMs - now;
    // Guards the division below. The share of the way covered is the time passed over the time
    // left, so 20 ms passed with 100 ms left moves the actor a fifth of the remaining distance.
    if (remaining != 0) {
        const float passed = static_cast<float>(std::max(0, static_cast<int>(now - m_lastProcessTime)));
        const float fraction = passed / static_cast<float>(remaining);
        m_pos.x += (m_slideTargetX - m_pos.x) * fraction;
        m_pos.z += (m_slideTargetZ - m_pos.z) * fraction;
    }
    // The end of the motion, not the clock, finishes the slide; the exact target is written here
    // because the steps above may stop short of it.
    if (m_isMotionFinished != 0) {
        m_pos.x = m_slideTargetX;
        m_pos.z = m_slideTargetZ;
        SetState(ACTOR_STAND, 1);
    }
}

bool CGameActor::StepDead() {
    m_spActive = 0;
    m_seqActive = 0;
    m_isMotionFrozen = 0;
    m_poseStarted = 0;
    ProcessMotion();
    // The actor stays while hits are still waiting, since their records are handled through it and
    // would be lost with it.
    if (m_isMotionFinished == 0 || HasQueuedMessages()) {
        return true;
    }
    UnregisterCell();
    const int job = GetDisplayJob();
    // These kinds leave a corpse and are given up by returning false. Any other dead actor stays
    // lying and comes through here again on the next tick.
    if ((job >= 32 && job <= 999) || IsMonsterJob(job) || IsMercenaryJob(job) || m_objectType == 9) {
        MakeCorpse();
        return false;
    }
    return true;
}

// The own pet, standing for more than three seconds, now and then says something.
void CGameActor::MaybeSendIdlePetTalk(DWORD now) {
    if (m_objectType != kObjectTypePet || !g_gameState.IsMyThirdCompanion(m_id) || m_petTalkTime == 0 ||
        now - m_petTalkTime <= 3000) {
        return;
    }
    if (Random() % 100 < 25) {
        if (CGameMode* mode = Mode()) {
            const int hunger = CGameState::PercentToLevel(g_gameState.m_petHunger);
            const int intimacy = CGameState::PercentTenthsToLevel(g_gameState.m_petIntimacy);
            mode->SendMsg(MM_PET_EMOTION, g_gameState.GetShortTableEntry(g_gameState.m_petJob, 4, hunger), 0, 0, 0);
            mode->SendMsg(MM_PET_EMOTION, g_gameState.GetGridValue(hunger, intimacy, 4), 0, 0, 0);
        }
    }
    // Cleared whether or not the 25 in 100 chance came up, so one wait gives one draw; nothing
    // more is sent until the time is set again.
    m_petTalkTime = 0;
}

bool CGameActor::ProcessCommon() {
    const DWORD now = timeGetTime();
    // A hold with an end time is lifted before the state is stepped, so the motion can go on in
    // the same tick. 0 means that no end time is set.
    if (m_holdUntil != 0 && static_cast<int>(now - m_holdUntil) >= 0) {
        m_isMotionFrozen = 0;
        m_holdUntil = 0;
    }
    if (!UpdateVanish()) {
        return false;
    }
    const DWORD tick = g_gameState.GetServerTick();
    const C3dVector before = m_pos;
    switch (m_state) {
    case ACTOR_STAND:
        if (m_motionMode == 1 && m_isMotionFinished != 0) {
            SetState(ACTOR_STAND, 1);
        } else {
            MaybeSendIdlePetTalk(now);
        }
        ProcessMotion();
        break;
    case ACTOR_WALK: StepWalk(tick); break;
    case ACTOR_ATTACK:
    case 9:
    case 12:
    case 5:
    case 7:
    case ACTOR_STATE_45:
        if (m_state == 5 || m_state == 7 || m_state == ACTOR_STATE_45) {
            m_poseStarted = 0;
        }
        ProcessMotion();
        if (m_isMotionFinished != 0) {
            SetState(ACTOR_STAND, 1);
        }
        break;
    case ACTOR_DEAD:
        if (!StepDead()) {
            return false;
        }
        break;
    case ACTOR_DAMAGED:
        m_poseStarted = 0;
        ProcessMotion();
        StepSlide(now);
        break;
    case 8:
        m_poseStarted = 0;
        ProcessMotion();
        // Turns to the target only when the whole tick count is a multiple of 34, such as 0, 34 or
        // 68, and leaves the angle alone in between.
        if (m_targetId != 0 && static_cast<int>(GetMotionTicks()) % 34 == 0) {
            if (const CWorld* world = World()) {
                if (const CGameActor* target = world->FindActor(m_targetId)) {
                    LookAt(target->m_pos.x, target->m_pos.z);
                }
            }
        }
        break;
    case ACTOR_CASTING:
        // m_poseStarted lets the pose be set once per cast and not on each tick, which would keep
        // restarting it. Other states clear the flag, so the next cast sets it again.
        if (m_poseStarted == 0) {
            m_poseStarted = 1;
            SetActIndex(CGameState::IsPlayerJob2(GetDisplayJob()) ? (UsesSecondAttack() ? 88 : 80) : 16, 4, 1);
            m_isMotionFrozen = 1;
        }
        if (static_cast<int>(now - m_progressEnd) >= 0) {
            m_poseStarted = 0;
            m_isMotionFrozen = 0;
            SetState(ACTOR_STAND, 1);
            SendMsg(this, AM_HIDE_PROGRESS, 0, 0, 0, 0);
        }
        ProcessMotion();
        break;
    default:
        if (m_state == 10 || (m_state >= 16 && m_state <= 28) || (m_state >= 30 && m_state <= 44) ||
            (m_state >= 47 && m_state <= 50)) {
            m_poseStarted = 0;
            ProcessMotion();
        }
        break;
    }
    // Written after the state step, because StepSlide measures the time passed from the previous
    // value.
    m_lastProcessTime = now;
    m_lastServerTick = tick;
    // The ground height is looked up only after a move across the ground. Where there is no grid,
    // the old height stays.
    if (m_pos.x != before.x || m_pos.z != before.z) {
        m_pos.y = GridHeight(m_pos.x, m_pos.z, m_pos.y);
    }
    return true;
}

// The battle line of a hit: on a player character, the player's own hits taken and a party
// member's; on any other actor, the hits the player or a party member dealt.
void CGameActor::ReportQueuedHit(const SHitRecord& record) {
    const int player = PlayerId();
    const int hit = record.targetId;
    const int by = record.attackerId;
    std::string line;
    DWORD color = 0;
    int kind = 0;
    if (IsPlayerJob(GetDisplayJob())) {
        if (hit == player) {
            line = FormatMsgText(MsgStr(1605), {LineName(by), record.damage});
            color = 0x00FFFF;
            kind = 15;
        } else if (g_gameState.IsPartyMember(hit, 0)) {
            line = FormatMsgText(MsgStr(1606), {LineName(hit), LineName(by), record.damage});
            color = 0xC8C8FF;
            kind = 16;
        }
    } else {
        if (by == player) {
            line = FormatMsgText(MsgStr(1607), {LineName(hit), record.damage});
            color = 0x00FFFF;
            kind = 15;
        } else if (g_gameState.IsPartyMember(by, 0)) {
            line = FormatMsgText(MsgStr(1608), {LineName(by), LineName(hit), record.damage});
            color = 0xC8C8FF;
            kind = 16;
        }
    }
    // The line stays empty when neither the player nor a party member is concerned, and then
    // nothing is shown.
    if (!line.empty()) {
        // The address is that of a local string, so the receiver can use it only until this call
        // returns.
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), color, kind, 0);
    }
}

void CGameActor::ProcessQueuedMessages() {
    ProcessDelayedGroundEffects();
    const DWORD now = timeGetTime();
    for (auto it = m_queuedMsgs.begin(); it != m_queuedMsgs.end();) {
        // A record that is not due is stepped over and the search goes on, so the queue need not
        // be in order of time.
        if (static_cast<int>(now - it->showTime) < 0) {
            ++it;
            continue;
        }
        // The record leaves the queue before it is handled: a handler may queue more, and
        // the die-after-hits check counts only the records still waiting.
        const SHitRecord record = *it;
        it = m_queuedMsgs.erase(it);
        if (record.damage > 0) {
            ReportQueuedHit(record);
        }
        // The handler gets the address of the local copy, valid for this call alone. `it` is kept
        // across the call, so the container must be one whose iterators survive an insertion.
        SendMsg(this, record.kind, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    }
}

// Does nothing while a tint is on, so the tint's colour stays as it was set.
void CGameActor::AddColor(int da, int dr, int dg, int db) {
    if (m_isTinted != 0) {
        return;
    }
    auto add = [this](int delta, int shift) {
        // Clamping keeps a channel from spilling into its neighbour: red at 250 plus 10 stops at
        // 255 and leaves alpha alone.
        const int value = std::clamp(static_cast<int>(m_color >> shift & 0xFF) + delta, 0, 255);
        m_color = (m_color & ~(0xFFu << shift)) | static_cast<DWORD>(value) << shift;
    };
    add(da, 24);
    add(dr, 16);
    add(dg, 8);
    add(db, 0);
}

// A replay factor of 0 means that the delay is used as given. A result of 0 or below is dropped
// and the former delay stays.
void CGameActor::SetFrameDelay(float delay) {
    const float replay = ReplayMotionDelayFactor();
    const float scaled = replay != 0.0f ? delay * replay : delay;
    if (scaled > 0.0f) {
        m_frameDelay = scaled;
    }
}

// Starting this motion ends a running sequence, and the other way round, so at most one of
// m_spActive and m_seqActive is set. The numbers are kept as bytes and must not exceed 255. The
// caller sets m_spTickDiv itself.
void CGameActor::PlaySpecialMotion(int act, int first, int last, int endAct, int endFrame, int timed, DWORD durationMs,
                                   int loop) {
    m_spAction = static_cast<BYTE>(act);
    m_spFrame = static_cast<BYTE>(first);
    m_spStep = static_cast<BYTE>(first);
    m_spLast = static_cast<BYTE>(last);
    m_spEndAction = static_cast<BYTE>(endAct);
    m_spEndFrame = static_cast<BYTE>(endFrame);
    m_spLoop = loop;
    m_spTimed = timed;
    m_spEnded = 0;
    m_spActive = 1;
    m_seqActive = 0;
    m_spTick = 1;
    m_spEndTime = timed != 0 ? timeGetTime() + durationMs : 0;
}

void CGameActor::PlayMotionSequence(const int (&acts)[5], const int (&frames)[5], int timed, DWORD durationMs,
                                    int loop) {
    for (int i = 0; i < 5; ++i) {
        m_seqAction[i] = static_cast<BYTE>(acts[i]);
        m_seqFrame[i] = static_cast<BYTE>(frames[i]);
    }
    m_spAction = m_seqAction[0];
    m_spFrame = m_seqFrame[0];
    // Counts places in the five entries, 0 to 4, whereas PlaySpecialMotion starts the same field
    // at a frame number.
    m_spStep = 0;
    m_spLast = 4;
    m_spTimed = timed;
    m_spLoop = loop;
    m_spEnded = 0;
    m_seqActive = 1;
    m_spActive = 0;
    m_spTick = 1;
    m_spEndTime = timed != 0 ? timeGetTime() + durationMs : 0;
}

// An index other than 0 or 1 is ignored without notice.
void CGameActor::SetExtraRecordA(int index, const SAIMsg& record) {
    if (index == 0 || index == 1) {
        m_aiMsgs[index] = record;
    }
}

void CGameActor::SetExtraRecordB(int index, const SAIMsg& record) {
    if (index == 0 || index == 1) {
        m_aiResMsgs[index] = record;
    }
}
