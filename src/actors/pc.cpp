// The player character: construction, the per-frame and per-state steps, state changes,
// the entry and look messages and the appearance as a whole.
#include "actors/pc.h"

#include <algorithm>
#include <cstdlib>

#include "actors/msg_effect.h"
#include "foundation/lua_host.h"
#include "foundation/res.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/imf_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "locale/service_type_rules.h"
#include "modes/camera_settings.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/ui_gage.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr int kDisguiseMarkerKind = 44;
constexpr int kArrivalEffect = 344;
// The map mark under which hidden characters are drawn black.
constexpr int kMarkStatus = 184;
// Also serves as the resting value: OnProcess treats a different tint as a running flash and sets
// it back to this one.
constexpr DWORD kDefaultHitTint = 0xFFFF0000;
// The render flag of the second kind of footprints.
constexpr DWORD kFootprintFlag = 0x8000;

CGameMode* Mode() { return GetCurGameMode(); }

bool IsOneOf(int value, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsRandomAttackJob(int job) { return IsOneOf(job, {4046, 4047, 4048, 4225, 4226, 4238}); }

bool IsFelidJob(int job) { return job >= 4217 && job <= 4221; }

// Jobs whose mounted or costume looks carry both hands' items in the weapon layer.
bool IsDualWielder(int job) { return IsOneOf(job, {12, 4013, 4035, 4059, 4065, 4101}); }

// The same bits that make SpriteJobFor pick a fixed sprite job, except that bit 15 is not looked
// at here.
bool CostumeBits(DWORD bits) {
    return CGameState::OptionBit12(bits) || CGameState::OptionBit16(bits) || CGameState::OptionBit18(bits) ||
           CGameState::OptionBit27(bits);
}

} // namespace

// All layer slots start as null, and the destructor relies on that to skip layers that were never
// loaded.
CPc::CPc() : m_layerSpr(kLayerCount, nullptr), m_layerAct(kLayerCount, nullptr) { m_isPlayerChar = 1; }

// Layer sprites, acts and the robe are locked resources, so they are unlocked here and not
// deleted. The gauge belongs to the window manager and is queued there for destruction.
CPc::~CPc() {
    for (CSprRes* spr : m_layerSpr) {
        if (spr != nullptr) {
            spr->Unlock();
        }
    }
    for (CActRes* act : m_layerAct) {
        if (act != nullptr) {
            act->Unlock();
        }
    }
    // The casts give the list a single element type; without them the mixed pointer types would
    // not compile in this loop.
    for (CRes* res : {static_cast<CRes*>(m_imf), static_cast<CRes*>(m_robeAct), static_cast<CRes*>(m_robeSpr)}) {
        if (res != nullptr) {
            res->Unlock();
        }
    }
    if (m_hpGauge != nullptr) {
        g_windowMgr.DestroyWindowLater(m_hpGauge);
    }
}

void CPc::SetNpcJob(int job, int sex, int extra) {
    (void)extra;
    SetJob(job);
    SetSex(sex);
}

// Bit 12 wins over everything. Bit 15 switches off the checks of 16, 18 and 27, which otherwise
// apply in that order. Bits 12 and 16 together give 22, while 15 and 16 give the job itself, or
// its riding sprite if a riding costume is on.
int CPc::SpriteJobFor(int job, DWORD bits) const {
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
    return m_ridingCostume != 0 ? CGameState::GetSpecialJobSprite(job) : job;
}

void CPc::SetPcAppearance(const SPcAppearance& look, DWORD optionBits) { ApplyAppearance(look, optionBits, false); }

// Passes true for `newer` in spite of its name: HandleEntry calls it for the newer entry messages
// and SetPcAppearance for the others.
void CPc::SetPcAppearanceOld(const SPcAppearance& look, DWORD optionBits) { ApplyAppearance(look, optionBits, true); }

// Stores the raw look first, then settles the job, then builds the layers and palettes. The job
// has to come first because the hand items and the body palette are chosen by the display job.
void CPc::ApplyAppearance(const SPcAppearance& look, DWORD bits, bool newer) {
    m_sentJob = look.job;
    SetSex(look.sex);
    m_headStyle = look.headStyle;
    m_weapon = look.weapon;
    m_shield = look.shield;
    m_accessory[0] = look.accessory1;
    m_accessory[1] = look.accessory2;
    m_accessory[2] = look.accessory3;
    m_headPalette = look.headPalette;
    m_shieldItem = look.shieldItem;
    if (newer) {
        // The newer records send no shield layer item: a left hand without a weapon class shows.
        m_shieldItem = CGameState::GetItemWeaponClass(look.shield) > 0 ? 0 : look.shield;
    }
    SetJob(look.job);
    SetJob(SpriteJobFor(look.job, bits));
    SetHead(m_headStyle);
    const bool costume = CostumeBits(bits) || m_ridingCostume != 0;
    // Older records set the hand layers in any case. Newer ones leave both the weapon and the
    // shield layer alone while a costume is on.
    if (!newer) {
        SetWeaponShield(m_weapon, m_shield);
    } else if (!costume) {
        const int display = GetDisplayJob();
        // Only dual wielders pass their left-hand item on to the weapon layer. Other jobs pass 0,
        // or -1 when the weapon itself is negative.
        UpdateWeaponShield(m_weapon, IsDualWielder(display) ? m_shield : (m_weapon < 0 ? -1 : 0));
    }
    SetAccessory1(m_accessory[0]);
    SetAccessory2(m_accessory[1]);
    SetAccessory3(m_accessory[2]);
    if (!newer || !costume) {
        SetShield(m_shieldItem);
    }
    UpdateImfName();
    UpdateHeadPalette();
    SetBodyPalette(look.bodyPalette);
    UpdateBodyPalette();
}

// Palettes 0 and 1 are not taken literally for body style 0: the job decides, so 4001..4007 get 1
// and other jobs get 0. Palette 1 on job 7 becomes 0, and palette 3 is kept. m_bodyStyle and the
// job must therefore be set before this call.
void CPc::SetBodyPalette(int palette) {
    m_bodyPalette = palette;
    if (palette < 2 && m_bodyStyle == 0) {
        const int job = GetDisplayJob();
        m_bodyPalette = job >= 4001 && job <= 4007 ? 1 : 0;
    }
    UpdateBodyPalette();
}

void CPc::SetHeadPalette(int palette) {
    m_headPalette = palette;
    UpdateHeadPalette();
}

// Only records the number; no sprite is loaded here. A non-zero `keep` leaves the present robe as
// it is.
void CPc::SetRobe(int robe, int keep) {
    if (keep == 0 && robe != m_robe) {
        m_robe = robe;
    }
}

// With `refresh` 0 the style is just stored and the sprite on screen stays until something reloads
// it. Otherwise the body is loaded again and then its palette, in that order.
void CPc::SetBodyVariant(int style, int refresh) {
    m_bodyStyle = style;
    if (refresh != 0) {
        SetJobSprite(GetDisplayJob());
        UpdateBodyPalette();
    }
}

void CPc::SetCostumeFlag(int flag) {
    m_ridingCostume = flag;
    SetShield(m_shieldItem);
}

// Packs the shield into the upper 32 bits and the weapon into the lower. Weapon 5 without a shield
// gives 5, and shield 1 with weapon 2 gives 4294967298. The unsigned casts keep a negative weapon
// from spilling its sign into the shield half.
long long CPc::GetHandItems() {
    return static_cast<long long>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_shield)) << 32 |
                                  static_cast<std::uint32_t>(m_weapon));
}

// Zero and negative values leave the speed unchanged. The factor is the share of kMaxAttackSpeed,
// so half of it gives 0.5, and the cap keeps the factor at 1 or below except for weapon class 11.
void CPc::SetAttackSpeed(int value) {
    if (value <= 0) {
        return;
    }
    // Numbers up to 105 are already weapon classes; larger ones are item ids whose class must be
    // looked up. ChooseAttack follows the same rule.
    const int kind = m_weapon <= 105 ? m_weapon : CGameState::GetItemWeaponClass(m_weapon);
    if (kind != 11) {
        value = std::min(value, kMaxAttackSpeed);
    }
    m_speedFactor = static_cast<float>(value) / static_cast<float>(kMaxAttackSpeed);
    m_attackSpeedFactor = m_speedFactor;
}

// Centres the 60 wide bar and drops it 12 pixels per 480 of screen height: 960 at scale 1 gives
// 24. Called each frame and after each new value, so the bar follows the character.
void CPc::PlaceHpGauge() {
    if (m_hpGauge == nullptr) {
        return;
    }
    const int height = g_renderer != nullptr ? g_renderer->GetHeight() : 480;
    m_hpGauge->Move(m_screenX - 30,
                    static_cast<int>(static_cast<float>(height) * 12.0f / 480.0f * m_scale) + m_screenY);
}

// The bar is made on first use. After a hide message the pointer is null again, so the next value
// creates a new bar.
void CPc::ShowHpGauge(std::int64_t hp, std::int64_t maxHp) {
    if (m_hpGauge == nullptr) {
        m_hpGauge = new UIPcGage;
        m_hpGauge->Create(60, 5);
        g_windowMgr.AddWindowBottom(m_hpGauge);
    }
    m_hpGauge->SetValue(static_cast<int>(hp), static_cast<int>(maxHp));
    m_hpGauge->SetShow(1);
    PlaceHpGauge();
}

void CPc::UpdateDisguiseMarker(bool disguised) {
    // A marker that ended by itself has left the attached list.
    const auto& attached = GetAttachedTexts();
    // The stored pointer may outlive the marker, so it is only compared with the attached list and
    // never followed until it has been found there.
    if (m_disguiseMarker != nullptr &&
        std::find(attached.begin(), attached.end(), m_disguiseMarker) == attached.end()) {
        m_disguiseMarker = nullptr;
    }
    const DWORD bits = m_effectState;
    // Any of these three bits hides the character, and the marker then goes as well, since it
    // would give the position away. It returns by itself when the bits clear and the disguise
    // still holds.
    const bool hidden = CGameState::OptionBit1(bits) || CGameState::OptionBit2(bits) || CGameState::OptionBit6(bits);
    if (!hidden && disguised) {
        if (m_disguiseMarker == nullptr) {
            if (CGameMode* mode = Mode()) {
                m_disguiseMarker = mode->MakeAttachedSprite(kDisguiseMarkerKind, &m_pos, m_id, 1);
                if (m_disguiseMarker != nullptr) {
                    AdoptAttached(m_disguiseMarker);
                    m_disguiseMarker->SendMsg(this, AM_ATTACH, 0, 0, 0, 0);
                }
            }
        }
        return;
    }
    if (m_disguiseMarker != nullptr) {
        m_disguiseMarker->SendMsg(this, AM_DETACH, 0, 0, 0, 0);
        m_disguiseMarker = nullptr;
    }
}

bool CPc::OnProcess() {
    if (!UpdateVanish()) {
        return false;
    }
    ProcessOptionEffects();
    ProcessQueuedMessages();
    PlaceHpGauge();
    UpdateAttachedWindows();
    // A hit's flash colour lasts 100 ms.
    if (m_hitTintColor != kDefaultHitTint && timeGetTime() - m_lastHitTime > 100) {
        m_hitTintColor = kDefaultHitTint;
    }
    if (m_color != 0xFFFFFFFF) {
        AddColor(8, 8, 8, 8);
    }
    const bool alive = ProcessCommon();
    PlayFrameSounds();
    // A wave name left by other code is played once at the character's place and then cleared, so
    // it does not repeat on the next frame.
    if (!m_pendingWave.empty()) {
        PlayPositional(m_pendingWave.c_str());
        m_pendingWave.clear();
    }
    UpdateDisguiseMarker(IsDisguised());
    const bool marked = Mode() != nullptr && Mode()->IsCompanionMarked(m_id);
    SendMsg(this, marked ? AM_SHOW_CURSOR_MARK : AM_HIDE_CURSOR_MARK, 0, 0, 0, 0);
    return alive;
}

// Runs the states that need player rules and leaves the rest to the base class. False means the
// vanish step has ended the character.
bool CPc::ProcessCommon() {
    // The clock is read once, before the motion steps, and only when something uses it.
    const DWORD now = m_spTimed != 0 || m_state == 8 ? timeGetTime() : 0;
    // The signed difference keeps the end time right across a wrap of the millisecond clock.
    if (m_spTimed != 0 && static_cast<int>(now - m_spEndTime) >= 0) {
        m_spTimed = 0;
    }
    switch (m_state) {
    case ACTOR_ATTACK:
    case 7:
    case ACTOR_STATE_45:
        if (!UpdateVanish()) {
            return false;
        }
        ProcessMotion();
        // A one-shot motion falls back to standing when it ends. This passes through SetState, so
        // a locked state stays as it is.
        if (m_isMotionFinished != 0) {
            SetState(ACTOR_STAND, 1);
        }
        return true;
    case ACTOR_DEAD:
        if (!UpdateVanish()) {
            return false;
        }
        m_targetId = 0;
        m_spTimed = 0;
        ProcessMotion();
        return true;
    case 6:
        if (!UpdateVanish()) {
            return false;
        }
        ProcessMotion();
        return true;
    case 8: {
        if (!UpdateVanish()) {
            return false;
        }
        ProcessMotion();
        // Counts steps of 24 ms since the state began and turns to the target on every 34th, about
        // every 816 ms. The test holds for the whole step, from 816 to 839 ms for instance, and a
        // long frame can jump over it.
        const DWORD t = (now - m_motionStartTime) / 24;
        if (m_targetId != 0 && t % 34 == 0) {
            FaceTarget();
        }
        return true;
    }
    default: return CGameActor::ProcessCommon();
    }
}

// Gives the first action of the act for a state. States that get 0 here, such as walking and
// attacking, do not use the result, because the base class or ChooseAttack picks their act.
int CPc::PlayerBaseAct(int state) const {
    const int job = GetDisplayJob();
    switch (state) {
    case ACTOR_STAND: return 32;
    case 6: return 16;
    case 7:
        // The same job list appears in SetState, where the sex that gets 96 here also plays the
        // special motion. The two places have to agree.
        if (IsOneOf(job, {15, 4016, 4038, 4070, 4077})) {
            return m_sex == 0 ? 32 : 96;
        }
        if (job == 4218 || job == 4220) {
            return 80;
        }
        if (IsOneOf(job, {14, 19, 20, 24, 4037, 4042, 4043, 4046, 4047, 4048, 4225, 4226, 4228, 4238})) {
            return 32;
        }
        return 96;
    case 8: return job == 4218 || job == 4220 ? 40 : 96;
    default: return 0;
    }
}

// Picks one of two attack motions, launches the arrow if there is one and sets the frame delay to
// match. SetState writes the requested state to m_state afterwards, even if the other motion was
// chosen here.
void CPc::ChooseAttack(int state) {
    const int job = GetDisplayJob();
    bool second = false;
    if (state == ACTOR_ATTACK && IsRandomAttackJob(job)) {
        // Of the ten remainders, 0 to 6 choose the second motion, so it comes up about seven times
        // in ten.
        second = Random() % 10 < 7;
    } else {
        second = UsesSecondAttack();
    }
    CGameActor::SetState(second ? 9 : ACTOR_ATTACK, 1);
    float delay = CGameState::GetMotionValue(job, m_sex, m_weapon, second ? 1 : 0);
    bool arrow = false;
    // State 9 does not ask the script: an arrow flies just for weapon 13 or 14 with nothing in the
    // shield hand.
    if (state == 9) {
        arrow = (m_weapon == 13 || m_weapon == 14) && m_shield == 0;
    } else {
        // Starts as false, so without a script host only the felid jobs with m_arrowFlag 1 can
        // shoot here.
        bool usesArrow = false;
        if (CLuaHost* lua = g_gameState.m_luaState) {
            const int kind = m_weapon <= 105 ? m_weapon : CGameState::GetItemWeaponClass(m_weapon);
            lua->CallFunction("IsItemUsingArrow", "d>b", kind, &usesArrow);
        }
        arrow = usesArrow || (IsFelidJob(job) && m_arrowFlag == 1);
    }
    if (arrow) {
        if (CGameMode* mode = Mode()) {
            mode->LaunchArrow(&m_pos, m_targetId, delay * m_speedFactor, job);
        }
        // The arrow was launched with the shorter delay; the longer one applies to the character's
        // own motion. A factor of 0.5 adds 16. The check also avoids a division by zero.
        if (m_speedFactor > 0.0f) {
            delay += 8.0f / m_speedFactor;
        }
    }
    SetFrameDelay(delay);
}

// Does something only for the player's own character in job 4047 or 4226. The distance is only
// ever reduced, and both the view and the stored distance are set so that they stay equal.
void CPc::KeepCameraInReach() {
    const int job = GetDisplayJob();
    CGameMode* mode = Mode();
    if ((job != 4047 && job != 4226) || mode == nullptr || mode->GetView() == nullptr || !IsSelf()) {
        return;
    }
    // The far zoom of a seated character ends when it stands up.
    const float reach = mode->m_isOutdoorView != 0 ? g_outdoorCameraMaxDistance : g_indoorCameraMaxDistance;
    CView* view = mode->GetView();
    if (view->destDistance > reach) {
        view->destDistance = reach;
        g_viewDistance = reach;
    }
}

// A dead or locked character ignores every request, so leaving the dead state needs m_state to be
// changed some other way first. Disguised characters and states without player rules go to the
// base class.
void CPc::SetState(int state, int flag) {
    if (m_state == ACTOR_DEAD || m_stateLocked != 0 || state == -1) {
        return;
    }
    const bool own = state == ACTOR_STAND || state == ACTOR_WALK || state == ACTOR_ATTACK || state == 6 || state == 7 ||
                     state == 8 || state == 9;
    if (!own || IsDisguised()) {
        CGameActor::SetState(state, flag);
        return;
    }
    // With flag 1 an unfinished slide from a hit is cut short at its end point, so the next state
    // starts from there.
    if (m_state == ACTOR_DAMAGED && flag == 1) {
        m_pos.x = m_slideTargetX;
        m_pos.z = m_slideTargetZ;
    }
    // Must be read before the base class is called, since that may already write the new state.
    const int previous = m_state;
    const int base = PlayerBaseAct(state);
    switch (state) {
    case ACTOR_STAND:
        CGameActor::SetState(ACTOR_STAND, flag);
        KeepCameraInReach();
        m_curFrame = m_headDir;
        if (previous == ACTOR_DAMAGED || previous == ACTOR_ATTACK || previous == 8 || previous == ACTOR_WALK) {
            SetActIndex(base, 4, 0);
        }
        break;
    case ACTOR_WALK:
        // Ends a running timed motion, unless body state 1 or 2 holds the character. The attack
        // case does the same.
        m_spTimed = m_bodyState == 1 || m_bodyState == 2 ? m_spTimed : 0;
        m_headDir = 0;
        CGameActor::SetState(ACTOR_WALK, flag);
        break;
    case ACTOR_ATTACK:
    case 9:
        m_spTimed = m_bodyState == 1 || m_bodyState == 2 ? m_spTimed : 0;
        m_headDir = 0;
        ChooseAttack(state);
        break;
    case 6:
        RegisterCell();
        SetActIndex(base, 4, 1);
        // The seated act does not play through: it is marked finished and the frame below shows
        // where the head is turned.
        m_isMotionFinished = 1;
        m_curFrame = m_headDir;
        break;
    case 7: {
        // Returning here skips the common tail, so a refused request changes neither the state nor
        // the start time of the motion.
        if (m_ridingCostume == 1 || m_state == 6) {
            return;
        }
        SetActIndex(base, 4, 1);
        const int job = GetDisplayJob();
        m_seqAction[0] = 4;
        if (IsOneOf(job, {4020, 4021, 4015, 4066, 4073}) ||
            (IsOneOf(job, {15, 4016, 4038, 4070, 4077}) && m_sex != 0)) {
            PlaySpecialMotion(96, 0, 0, 96, 0, 1, 400, 0);
        } else if (job == 24 || job == 4228) {
            PlaySpecialMotion(96, 0, 3, 96, 3, 1, 1000, 0);
        } else if (job == 25 || job == 4222) {
            PlaySpecialMotion(96, 2, 5, 96, 5, 1, 1000, 0);
        }
        SetFrameDelay(6.0f);
        break;
    }
    case 8:
        RegisterCell();
        SetActIndex(base, 4, 1);
        m_isMotionFinished = 1;
        break;
    default: break;
    }
    // The direction is added to the base act, so base 32 with direction 3 plays action 35. The
    // state written next is the requested one and replaces what the base class may have stored.
    m_curAction = m_baseAction + GetDirIndex(m_angle);
    m_state = state;
    m_motionStartTime = timeGetTime();
}

void CPc::RefreshLook() {
    SetJobSprite(GetDisplayJob());
    UpdateImfName();
    const long long hands = GetHandItems();
    // The packed value falls in 1..104 only when the shield is 0 and the weapon is a small class
    // number. Any shield pushes it to 4294967296 or above, or below zero, and then the item route
    // is taken.
    if (hands >= 1 && hands <= 104) {
        SetWeaponShield(m_weapon, m_shield);
    } else {
        UpdateWeaponShield(m_weapon, m_shield);
    }
    SetShield(m_shieldItem);
    UpdateHeadPalette();
    UpdateBodyPalette();
}

// Returns true when the message was an entry message, even if its record pointer is null, so
// SendMsg does not pass it on. a1 carries the address of the record, whose type depends on the
// message group.
bool CPc::HandleEntry(std::int64_t message, std::int64_t a1, std::int64_t a2) {
    const bool newer = message == AM_ENTRY_PC || message == AM_ENTRY_PC_STAND || message == AM_ENTRY_MOVE_SUBCELL2 ||
                       message == AM_ENTRY_MOVE2;
    // Body style and robe are stored before the look is applied, because the body palette step
    // reads the style.
    auto applyLook = [&](const SPcAppearance& look, DWORD bits) {
        if (newer || message == AM_ENTRY_MOVE) {
            m_bodyStyle = look.bodyStyle;
        }
        if (newer) {
            SetRobe(look.robe, 0);
            SetPcAppearanceOld(look, bits);
        } else {
            SetPcAppearance(look, bits);
        }
    };
    switch (message) {
    case AM_ENTRY_STAND:
    case AM_ENTRY_SPAWN:
    case AM_ENTRY_PC:
    case AM_ENTRY_PC_STAND: {
        auto* record = reinterpret_cast<SPcEntryRecord*>(static_cast<std::intptr_t>(a1));
        if (record == nullptr) {
            return true;
        }
        SActorEntryRecord& entry = record->entry;
        // The mounted job is written back into the caller's record, so EnterStand further down
        // works with it too.
        entry.job = GetMountedJob(entry.job, static_cast<DWORD>(entry.optionBits));
        SetJob(entry.job);
        applyLook(record->look, static_cast<DWORD>(entry.optionBits));
        const bool spawn = message == AM_ENTRY_SPAWN || message == AM_ENTRY_PC;
        // Only the two spawn messages bring a new id and speed; the standing ones keep what the
        // character already has.
        if (spawn) {
            m_id = entry.id;
            m_moveSpeed = entry.speed;
        }
        // Standing and sitting show it as their frame.
        m_headDir = entry.headDir;
        EnterStand(entry);
        if (newer) {
            m_entryValue = record->look.entryValue;
        }
        SetGuildEmblem(entry.guildId, entry.emblemVersion);
        SetSignedMarkerEx(entry.markerA, entry.markerB);
        m_entryExtra = entry.extraState;
        // The posture comes after EnterStand, so that a dead or seated character does not end up
        // standing. Death has to be the last state set, since SetState refuses all others after
        // it.
        if (entry.posture == 1) {
            SetState(ACTOR_DEAD, 1);
        } else if (entry.posture == 2) {
            SetState(6, 1);
        }
        // The arrival effect needs a spawn message with a2 equal to 2, and is left out when option
        // bit 6 is set so that it does not show where the character is.
        if (spawn && a2 == 2 && !CGameState::OptionBit6(static_cast<std::uint32_t>(entry.optionBits))) {
            LaunchEffect(kArrivalEffect, 0, 0, 0, 0);
        }
        return true;
    }
    case AM_ENTRY_MOVE:
    case AM_ENTRY_MOVE_SUBCELL:
    case AM_ENTRY_MOVE2:
    case AM_ENTRY_MOVE_SUBCELL2: {
        auto* record = reinterpret_cast<SPcMoveEntryRecord*>(static_cast<std::intptr_t>(a1));
        if (record == nullptr) {
            return true;
        }
        SActorMoveEntryRecord& entry = record->entry;
        m_id = entry.id;
        m_headDir = 0;
        const int job = GetMountedJob(entry.job, static_cast<DWORD>(entry.optionBits));
        SetJob(job);
        applyLook(record->look, static_cast<DWORD>(entry.optionBits));
        EnterMove(entry, message == AM_ENTRY_MOVE_SUBCELL || message == AM_ENTRY_MOVE_SUBCELL2);
        if (newer) {
            m_entryValue = record->look.entryValue;
            m_bodyStyle = record->look.bodyStyle;
        }
        return true;
    }
    default: return false;
    }
}

// Entry messages are tried first and do not reach the base class. The messages answered below with
// 0 stop here as well.
int CPc::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                 std::int64_t a4) {
    if (HandleEntry(message, a1, a2)) {
        return 0;
    }
    switch (message) {
    case AM_SHOW_HP_GAUGE: ShowHpGauge(a1, a2); return 0;
    case AM_HIDE_HP_GAUGE:
        if (m_hpGauge != nullptr) {
            g_windowMgr.DestroyWindowLater(m_hpGauge);
            m_hpGauge = nullptr;
        }
        return 0;
    case AM_ATTACHED_TICK: return 0;
    case AM_SET_DIRECTION:
        // The head turns only while standing or seated, the states that show its direction as a
        // frame. In other states this would disturb the frame of a running motion.
        if (m_state == ACTOR_STAND || m_state == 6) {
            m_headDir = static_cast<int>(a1);
            m_curFrame = m_headDir;
        }
        return 0;
    case AM_REFRESH_LOOK:
    case AM_REFRESH_LOOK_OFF:
    case AM_REFRESH_LOOK_ALT: RefreshLook(); return 0;
    case AM_SET_RANK_VALUE:
        m_rankValues[0] = static_cast<int>(a1);
        m_rankValues[1] = static_cast<int>(a2);
        return 0;
    default: return CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
    }
}

// Footprints are updated before any visibility test, so they go on for a character that is not
// drawn.
void CPc::Render(const C3dMatrix& view) {
    const DWORD bits = m_effectState;
    if (CGameState::OptionBit14(bits)) {
        UpdateFootprints(1);
    }
    if ((m_effectFlags & kFootprintFlag) != 0) {
        UpdateFootprints(2);
    }
    if (g_renderer == nullptr) {
        return;
    }
    const bool shown = m_isVisible != 0 && m_isShown != 0;
    // Under the map mark a character that is not visible or not shown is drawn black, unless
    // option bit 6 is set. This must come before the visibility test, which would return first.
    if (g_gameState.HasStatus(kMarkStatus) && !shown && !CGameState::OptionBit6(bits)) {
        SetColor(-1, 0, 0, 0);
        RenderLayers(view, 0);
        return;
    }
    if (m_isVisible == 0) {
        // The position is still projected, because the gauge is placed by it on the next frame.
        UpdateScreenPos(view);
        return;
    }
    const int job = GetDisplayJob();
    // Dead and seated characters cast no shadow, except that jobs 4048 and 4238 keep theirs while
    // seated.
    if ((m_state != 6 && m_state != ACTOR_DEAD) || (m_state == 6 && (job == 4048 || job == 4238))) {
        DrawShadow(view, m_scale);
    }
    if (m_isShown == 0) {
        return;
    }
    if (IsSpecialActorId(static_cast<unsigned>(m_id))) {
        RenderBodyOnly(view);
    } else if (m_plainRender != 0) {
        DrawBody(view, false);
    } else {
        RenderLayers(view, 0);
    }
}

// Only the sign decides what is shown: -1 starts the emotion, while 0 and above remove it. The
// value itself is stored either way.
void CPc::SetSignedMarker(int value) {
    constexpr int kMarkedEmotion = 34;
    if (value < 0) {
        SendMsg(this, AM_EMOTION, kMarkedEmotion, 0, 0, 0);
    } else {
        SendMsg(this, AM_REMOVE_PERSISTENT_EMOTION, 0, 0, 0, 0);
    }
    m_markerValue = value;
}

void CPc::SetSignedMarkerEx(int value, int value2) {
    SetSignedMarker(value);
    m_markerValue2 = value2;
}
