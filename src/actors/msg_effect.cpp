/*
 * Places and animates small sprites tied to actors, with m_kind choosing the behaviour at almost
 * every step. SetOwner has to set the kind first, because Start, FlyTo, Attach and SetUpDigit
 * branch on it. After that, each OnProcess call with a logic tick due follows the owner and then
 * animates, from the motion's elapsed ticks or from m_counter. A false result from OnProcess means
 * the sprite is finished. Sprite and owner refer to each other, so whichever goes first has to
 * tell the other by message.
 */
#include "actors/msg_effect.h"

#include <algorithm>
#include <cmath>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "app/sound_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/act_res.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "world/world.h"

namespace {

constexpr float kTickMs = 24.0f;
// 이팩트\숫자.spr and .act: the digit sheet.
constexpr const char* kDigitSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA.spr";
constexpr const char* kDigitAction = "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA.act";
// The frame a miss mark holds.
constexpr int kMissFrame = 15;

bool IsOneOf(int kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// These kinds play to their end even when the owner goes: AM_OWNER_GONE does not mark them ended,
// and OnProcess plays no frame sounds for them.
bool IsRising(int kind) { return (kind >= 13 && kind <= 17) || kind == 21 || kind == 22 || kind == 25; }

CWorld* CurrentWorld() {
    CGameMode* mode = GetCurGameMode();
    return mode != nullptr ? mode->GetWorld() : nullptr;
}

} // namespace

CMsgEffect::CMsgEffect() {
    m_depthBias = -1;
    m_isOnTop = 1;
    m_baseAction = 0;
    m_curAction = 0;
    m_curFrame = 0;
}

CMsgEffect::~CMsgEffect() {
    // The pointer is cleared before the message goes out, so whatever the owner does in reply
    // finds this sprite already detached.
    if (CGameActor* owner = m_owner) {
        m_owner = nullptr;
        owner->SendMsg(this, AM_MSG_EFFECT_ENDED, 0, 0, 0, 0);
    }
}

int CMsgEffect::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                        std::int64_t a4) {
    // Pointers travel as 64-bit integers; the intptr_t step brings them to the platform's pointer
    // width before the cast.
    const auto pointer = [](std::int64_t value) {
        return reinterpret_cast<const void*>(static_cast<std::intptr_t>(value));
    };
    switch (message) {
    case AM_SET_OWNER: SetOwner(a1, a2); return 0;
    case AM_LAUNCH_EFFECT:
        Start(static_cast<const C3dVector*>(pointer(a1)), static_cast<const SSpriteNames*>(pointer(a2)), a3);
        return 0;
    case AM_FLY_TO:
        if (a1 != 0) {
            FlyTo(*static_cast<const C3dVector*>(pointer(a1)));
        }
        return 0;
    // No message goes back to an owner that is leaving. Kind 6 and the rising kinds finish their
    // animation at the last place they had; the others are marked ended for OnProcess to handle.
    case AM_OWNER_GONE:
        m_owner = nullptr;
        if (m_kind != 6 && !IsRising(m_kind)) {
            m_ended = 1;
        }
        return 0;
    case AM_DETACH: m_ended = 1; return 0;
    case AM_ATTACH: Attach(sender); return 0;
    case AM_SET_DESTINATION: SetUpDigit(static_cast<const C3dVector*>(pointer(a1)), a2, a3); return 0;
    default: return CAbleToMakeEffect::SendMsg(sender, message, a1, a2, a3, a4);
    }
}

// Only the id is stored here; the pointer that Follow uses arrives later, through Attach.
void CMsgEffect::SetOwner(std::int64_t ownerId, std::int64_t kind) {
    m_ownerId = static_cast<int>(ownerId);
    m_kind = static_cast<int>(kind);
    switch (m_kind) {
    case 4: SetColor(127, 255, 0, 0); break;
    // Kind 7 falls through because it shares the depth settings of kinds 5 and 6.
    case 7: SetColor(127, -1, -1, -1); [[fallthrough]];
    case 5:
    case 6:
        m_isOnTop = 0;
        m_depthBias = 5;
        break;
    case 18:
        m_isOnTop = 0;
        m_depthBias = 0;
        break;
    case 3:
    case 31:
    case 27:
        m_isOnTop = 0;
        m_depthBias = 0;
        m_hasShadow = 1;
        m_shadowScale = m_kind == 27 ? 2.0f : 1.0f;
        break;
    default: break;
    }
}

void CMsgEffect::Start(const C3dVector* position, const SSpriteNames* names, std::int64_t act) {
    m_isVisible = 1;
    m_motionStartTime = timeGetTime();
    if (names != nullptr) {
        if (names->spr != nullptr) {
            SetSprite(names->spr);
        }
        if (names->act != nullptr) {
            SetAction(names->act);
        }
    }
    // kMissAct is a marker, not an action to look up: action 10 is played instead. m_state keeps
    // the fact for IsMiss, which later decides the height in Follow and the held frame in
    // AnimateOnce.
    if (act == kMissAct) {
        SetActIndex(10, 0, 0);
        m_state = kMissState;
        m_color = 0xFFFF0000;
    } else {
        SetActIndex(static_cast<int>(act), 4, 1);
    }
    const C3dVector at = position != nullptr ? *position : m_pos;
    switch (m_kind) {
    // These kinds ignore the start position, since Attach puts them beside their owner.
    case 3:
    case 27:
    case 31: break;
    case 6: m_pos = at; break;
    case 11:
    case 12:
        // These two kinds stay hidden; their part in Animate is to send the owner
        // AM_ATTACHED_TICK.
        m_curFrame = 1;
        m_isVisible = 0;
        break;
    case 13:
        m_pos = at;
        m_startX = at.x;
        m_curFrame = 0;
        m_scale = m_baseScale = 5.0f;
        m_depthBias = -5;
        // Smaller y is higher, so subtracting lifts the sprite. m_baseHeight keeps the starting
        // height, and Animate works out each later height from it and the elapsed time instead of
        // adding up steps.
        m_pos.y = at.y - 12.0f;
        m_baseHeight = m_pos.y;
        break;
    case 15:
    case 25:
        m_pos = at;
        m_curFrame = 1;
        m_scale = m_baseScale = 3.0f;
        m_depthBias = -5;
        m_baseHeight = at.y - 12.0f;
        m_color = 0xFFAAAAAA;
        break;
    case 19:
        m_pos = at;
        m_curFrame = 0;
        m_depthBias = -5;
        m_baseHeight = at.y - 12.0f;
        break;
    case 24:
        m_pos = at;
        m_curFrame = 0;
        m_scale = m_baseScale = 1.0f;
        m_depthBias = -5;
        m_baseHeight = at.y - 2.0f;
        break;
    default:
        m_pos = at;
        m_pos.y = at.y - 20.0f;
        break;
    }
}

void CMsgEffect::FlyTo(const C3dVector& target) {
    if (m_kind != 18 && m_kind != 27 && m_kind != 31) {
        return;
    }
    // The velocity is a tenth of the way to the target: a gap of 50 units gives 5 per step.
    // AnimateTrailing applies it for at most 8 steps, so kinds 27 and 31 cover at most 40 of those
    // 50 and stop short.
    m_base = C3dVector{(target.x - m_pos.x) / 10.0f, (target.y - m_pos.y) / 10.0f, (target.z - m_pos.z) / 10.0f};
    m_flying = 1;
    if (m_kind == 18) {
        m_arrived = 0;
    } else {
        m_counter = 0;
    }
}

void CMsgEffect::Attach(CGameObject* sender) {
    // A null sender, or one that is not an actor, leaves the present owner in place.
    CGameActor* owner = dynamic_cast<CGameActor*>(sender);
    if (owner == nullptr) {
        return;
    }
    // The previous owner is told before the pointer changes; attaching again to the same owner
    // sends it nothing.
    if (m_owner != nullptr && m_owner != owner) {
        m_owner->SendMsg(this, AM_MSG_EFFECT_ENDED, 0, 0, 0, 0);
    }
    // Whoever attached it, the owner keeps it in its list and tells it when it goes.
    m_owner = owner;
    m_owner->AdoptAttached(this);
    // Start from a point 5 units from the owner, turned by its angle: at 0 degrees that is z + 5,
    // at 90 degrees x - 5. Kind 6 takes the owner's position once, and Follow does not move it
    // afterwards.
    if (IsOneOf(m_kind, {3, 18, 27, 31})) {
        const int degrees = static_cast<int>(m_owner->m_angle);
        m_pos.x = m_owner->m_pos.x - 5.0f * SinDeg(degrees);
        m_pos.z = m_owner->m_pos.z + 5.0f * CosDeg(degrees);
    } else if (m_kind == 6) {
        m_pos = m_owner->m_pos;
    }
}

void CMsgEffect::SetUpDigit(const C3dVector* position, std::int64_t digit, std::int64_t xOffset) {
    if (!IsOneOf(m_kind, {13, 14, 16, 21, 22, 114})) {
        return;
    }
    SetSprite(kDigitSprite);
    SetAction(kDigitAction);
    m_baseAction = 0;
    m_curAction = 0;
    // The frame number is the digit itself; a value outside 0 to 9 shows frame 0.
    m_curFrame = digit >= 0 && digit <= 9 ? static_cast<int>(digit) : 0;
    if (position != nullptr) {
        m_pos = *position;
    }
    m_baseHeight = m_pos.y - (m_kind == 22 ? 27.0f : 12.0f);
    m_isVisible = 1;
    m_xOffset = m_value = static_cast<int>(xOffset);
    m_scale = m_baseScale = 5.0f;
    m_depthBias = -2;
    m_motionStartTime = timeGetTime();
    if (m_kind == 13 || m_kind == 114) {
        m_startX = m_pos.x;
    }
}

bool CMsgEffect::OnProcess() {
    // Between logic ticks the sprite stays alive but does not move, so steps counted in m_counter
    // follow the game's logic and not the drawing rate.
    if (g_logicTicksDue == 0) {
        return true;
    }
    if (m_ended != 0) {
        // For kind 18 in flight, m_ended is a phase mark and not the end: AnimateFlier sets it
        // once m_counter passes 24. When the counter passes 35, both flags are cleared and
        // FollowFlier brings the sprite back to its owner.
        if (m_kind != 18) {
            return false;
        }
        if (m_flying == 0) {
            return false;
        }
        if (m_counter > 35) {
            m_flying = 0;
            m_ended = 0;
            return true;
        }
    }
    // Follow has to run before Animate, because AnimateHop adds its drift to the m_base written
    // there. Once the owner is gone, m_base keeps the last position and the hop finishes at that
    // spot.
    if (m_owner != nullptr) {
        Follow();
    }
    if (!IsRising(m_kind) && m_kind != 18 && m_kind != 114) {
        PlayFrameSounds();
    }
    return Animate(GetMotionTicks());
}

void CMsgEffect::Render(const C3dMatrix& view) {
    if (m_drawEnabled != 0) {
        CRenderObject::Render(view);
    }
}

// At least 1, so callers can divide by it and use FrameCount() - 1 as a valid last frame even
// before an act is loaded.
int CMsgEffect::FrameCount() const {
    return m_actRes != nullptr ? std::max(1, m_actRes->GetMotionCount(m_curAction)) : 1;
}

float CMsgEffect::GroundHeight() const {
    const CWorld* world = CurrentWorld();
    return world != nullptr ? world->GetHeightAt(m_pos) : m_pos.y;
}

// The clamp lets callers pass a plain linear fade that runs below 0.
void CMsgEffect::SetAlpha(float alpha) { SetColor(static_cast<int>(std::clamp(alpha, 0.0f, 255.0f)), -1, -1, -1); }

// The distance is taken before either axis moves, so both shift by the same share: with 10 units
// to go and a step of 3, each covers 3/10 of its gap. Capping at d prevents overshooting, and the
// early return avoids dividing by zero.
float CMsgEffect::StepToward(float x, float z, float step) {
    const float d = DistanceTo(x, z);
    if (d <= 0.0f || step <= 0.0f) {
        return 0.0f;
    }
    const float moved = std::min(step, d);
    m_pos.x += (x - m_pos.x) * moved / d;
    m_pos.z += (z - m_pos.z) * moved / d;
    return moved;
}

void CMsgEffect::Follow() {
    const C3dVector owner = m_owner->m_pos;
    const auto place = [this, &owner](float lift) {
        m_pos = owner;
        m_pos.y = owner.y - lift;
    };
    switch (m_kind) {
    case 1:
    case 2:
    case 8:
    case 9:
    case 10:
    case 37: place(IsMiss() ? 10.0f : 20.0f); break;
    case 4:
    case 11: place(15.0f); break;
    case 5: place(0.0f); break;
    case 7: {
        place(15.0f);
        m_angle = m_owner->m_angle;
        const int dir = GetDirIndex(m_angle);
        m_curAction = m_baseAction + dir;
        m_depthBias = dir >= 2 && dir <= 5 ? 3 : -3;
        break;
    }
    case 12:
    case 26: place(20.0f); break;
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 21:
    case 22:
    case 24:
    case 25:
        // Only x and z follow the owner; y is left to Animate, which derives it from m_baseHeight.
        m_base.x = m_pos.x = owner.x;
        m_base.z = m_pos.z = owner.z;
        break;
    case 28:
    case 29:
    case 30:
        place(IsMiss() ? 10.0f : 20.0f);
        m_pos.x -= 3.0f;
        break;
    case 32: place(25.0f); break;
    case 33: place(10.0f + static_cast<float>(m_owner->m_overrideBodyHeight)); break;
    case 114:
        m_pos.x = owner.x;
        m_pos.z = owner.z;
        break;
    case 3: WalkBehind(5.0f); break;
    case 27:
    case 31: FollowTrailing(DistanceTo(owner.x, owner.z), owner.x, owner.z); break;
    case 18:
        // In flight, AnimateFlier moves the sprite, so following has to pause.
        if (m_flying == 0) {
            FollowFlier();
        }
        break;
    default: break;
    }
}

// Walks only the excess over the distance to keep: 8 units away with a stay of 5 moves it 3. The
// frame comes from the distance travelled and not from time, so the walk cycle halts when the
// sprite does.
void CMsgEffect::WalkBehind(float stay) {
    const C3dVector owner = m_owner->m_pos;
    const float d = DistanceTo(owner.x, owner.z);
    if (d > stay) {
        m_travelled += StepToward(owner.x, owner.z, d - stay);
        if (m_frameDelay > 0.0f) {
            m_curFrame = static_cast<int>(m_travelled * 0.23f * 4.0f / m_frameDelay) % FrameCount();
        }
    }
    LookAt(owner.x, owner.z);
    m_curAction = m_baseAction + GetDirIndex(m_angle);
    m_pos.y = GroundHeight();
}

void CMsgEffect::FollowTrailing(float d, float x, float z) {
    LookAt(x, z);
    const int dir = GetDirIndex(m_angle);
    if (m_flying != 0) {
        // Actions lie in blocks of eight directions: +0 and +8 for standing and moving, +16 for
        // flight, +24 and +32 for owner states 4 and 3. Flight uses the opposite direction, so dir
        // 1 gives (1 + 4) % 8 + 16 = 21.
        m_curAction = m_baseAction + (dir + 4) % 8 + 16;
    } else if (d > 15.0f) {
        // Closes by 0.7 a step, so 20 becomes 19.3. Near the limit it settles at 14.9: from 15.5
        // it moves 0.6, which puts it under the 15 tested above and ends the chase.
        const float keep = d - 0.7f > 15.0f ? d - 0.7f : 14.9f;
        m_travelled += StepToward(x, z, d - keep);
        m_curAction = m_baseAction + dir + 8;
        if (m_owner->m_state == 0 && DistanceTo(x, z) < 16.0f) {
            m_curAction = m_baseAction + dir;
        }
    } else if (m_owner->m_state == 4) {
        m_curAction = m_baseAction + dir + 24;
    } else if (m_owner->m_state == 3) {
        m_curAction = m_baseAction + dir + 32;
    } else if (m_owner->m_state == 0 || d <= 14.0f) {
        m_curAction = m_baseAction + dir;
    }
    m_pos.y = GroundHeight();
}

void CMsgEffect::FollowFlier() {
    const C3dVector owner = m_owner->m_pos;
    const float d = DistanceTo(owner.x, owner.z);
    float moved = 0.0f;
    // Until it has arrived, it covers 1/25 of the gap per step, 4 units at a distance of 100, and
    // arrival counts from 25 units. After that it moves 1 unit a step beyond 12, eases in by 1/20
    // of the gap down to 3, and then hovers.
    if (m_arrived == 0) {
        moved = StepToward(owner.x, owner.z, d / 25.0f);
        m_curFrame = 8;
        if (DistanceTo(owner.x, owner.z) <= 25.0f) {
            m_arrived = 1;
        }
    } else if (d > 12.0f) {
        moved = StepToward(owner.x, owner.z, 1.0f);
    } else if (d > 3.0f) {
        moved = StepToward(owner.x, owner.z, d / 20.0f);
    }
    m_travelled += moved;
    LookAt(owner.x, owner.z);
    m_curAction = m_baseAction + GetDirIndex(m_angle);
    m_pos.y = GroundHeight() - 25.0f;
}

bool CMsgEffect::Animate(float t) {
    const float delay = m_frameDelay > 0.0f ? m_frameDelay : 1.0f;
    switch (m_kind) {
    case 0:
    case 1:
    case 2:
    case 17: return AnimateOnce(t);
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 26:
    case 37:
    case 28:
    case 29:
    case 30:
    case 32:
    case 33: m_curFrame = static_cast<int>(t / delay) % FrameCount(); return true;
    // Plays once at 1.2 frames per tick: with 6 frames, t = 4 shows frame 4, and t = 5 gives pass
    // 6, which ends it.
    case 6: {
        const int pass = static_cast<int>(1.2f * t);
        m_curFrame = pass % FrameCount();
        return pass < FrameCount();
    }
    case 11:
    case 12:
        // Zero is a multiple of 34 too, so a message also goes out at the very start.
        if (static_cast<int>(t) % 34 == 0 && m_owner != nullptr) {
            m_owner->SendMsg(this, AM_ATTACHED_TICK, 0, 0, 0, 0);
        }
        return true;
    case 13:
        m_curAction = m_baseAction;
        m_pos.y = m_baseHeight - 0.54f * t;
        // The fade is matched to the lifetime: at t = 80 the alpha is 250 - 240 = 10, so little is
        // left to vanish.
        SetAlpha(250.0f - 3.0f * t);
        m_scale = 1.0f;
        return t <= 80.0f;
    case 14:
    case 21: return AnimateHop(t, 0.8f, 0.24f, 1.2f, 250.0f, 3.4f);
    case 15: return AnimateHop(t, 0.5f, 0.144f, 1.0f, 255.0f, 3.45f);
    case 16: return AnimateHop(t, 0.5f, 0.24f, 1.3f, 250.0f, 3.4f);
    case 18: return AnimateFlier();
    case 22:
        m_pos.y = m_baseHeight - 0.1f * t;
        SetAlpha(t > 90.0f ? 250.0f - 8.0f * (t - 90.0f) : 250.0f);
        m_scale = std::min(3.0f, m_scale + 0.18f * t);
        return t <= 120.0f;
    case 24:
        // m_counter is 0 only on the first step, so the sound plays once. Its position is relative
        // to the player; with no player the offset is zero.
        if (m_counter == 0) {
            const CGameMode* mode = GetCurGameMode();
            const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
            const C3dVector listener = player != nullptr ? player->m_pos : m_pos;
            CSoundMgr::PlayWave("effect\\aegis_guard.wav", m_pos.x - listener.x, m_pos.y - listener.y,
                                m_pos.z - listener.z, 250, 40, 1.0f);
        }
        ++m_counter;
        m_curFrame = std::min(m_curFrame + 1, FrameCount() - 1);
        SetAlpha(250.0f);
        m_scale = 1.2f;
        return t <= 10.0f;
    case 25:
        m_curFrame = 0;
        m_pos.y = m_baseHeight - 0.1f * t - 15.0f;
        // The top byte, 0xD2, is 210, the value at which the fade below starts, so the alpha does
        // not jump at t = 90.
        m_color = 0xD29696FF;
        if (t > 90.0f) {
            SetAlpha(210.0f - 8.0f * (t - 90.0f));
        }
        m_scale = std::min(2.0f, m_scale + 0.15f * t);
        return t <= 120.0f;
    case 27:
    case 31: return AnimateTrailing();
    case 114:
        m_pos.y = m_baseHeight - 0.18f * t;
        SetAlpha(250.0f - 2.0f * t);
        if (m_scale > 1.0f) {
            m_scale = std::max(1.0f, m_baseScale - 0.24f * t);
        }
        return t <= 120.0f;
    default: return true;
    }
}

bool CMsgEffect::AnimateOnce(float t) {
    const float delay = m_frameDelay > 0.0f ? m_frameDelay : 1.0f;
    const int count = FrameCount();
    const int pass = static_cast<int>(t / delay);
    // A miss holds one frame, yet it still lasts as long as one pass through the action, because
    // pass is counted either way.
    if (m_kind == 1 && IsMiss()) {
        // The miss frame shows its first layer unmirrored; the shared act stays as it is.
        m_curFrame = std::min(kMissFrame, count - 1);
        m_plainFirstClipFrame = m_curFrame;
        SetColor(255, 250, 80, 80);
    } else {
        m_curFrame = pass % count;
    }
    if (pass < count) {
        return true;
    }
    if (m_kind == 1) {
        CGameMode* mode = GetCurGameMode();
        const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
        // Only the local player's own kind 1 sprite reports back; those of other actors end
        // silently.
        if (mode != nullptr && player != nullptr && m_ownerId == player->m_id) {
            mode->SendMsg(MM_EMOTION_REQUEST_DONE, 0, 0, 0, 0);
        }
    }
    return false;
}

bool CMsgEffect::AnimateHop(float t, float drift, float scaleSlope, float scaleFloor, float alphaStart,
                            float alphaSlope) {
    // A zero drift means no direction chosen yet. It is picked once from the owner's angle, so a
    // later turn does not bend the path.
    if (m_drift.x == 0.0f && m_drift.z == 0.0f) {
        const float angle = m_owner != nullptr ? m_owner->m_angle : 0.0f;
        if (angle < 90.0f) {
            m_drift = C3dVector{-drift, 0.0f, drift};
        } else if (angle < 180.0f) {
            m_drift = C3dVector{-drift, 0.0f, -drift};
        } else if (angle < 270.0f) {
            m_drift = C3dVector{drift, 0.0f, -drift};
        } else {
            m_drift = C3dVector{drift, 0.0f, drift};
        }
    }
    m_pos.x = m_base.x + m_drift.x * (t / 3.0f + 3.0f);
    m_pos.z = m_base.z + m_drift.z * (t / 3.0f + 3.0f);
    // The middle term is a parabola: 30 units up at t = 30, back to 0 at t = 60, and about 23
    // below by t = 70.
    m_pos.y = m_baseHeight + 8.0f - (2.0f - t / 30.0f) * t + (m_counter > 0 ? 4.0f / 3.0f : 0.0f);
    ++m_counter;
    if (m_scale > scaleFloor) {
        m_scale = std::max(scaleFloor, m_baseScale - scaleSlope * t);
    } else {
        m_scale = scaleFloor;
    }
    // Kind 15 advances half a frame per tick and stops at the last frame instead of looping.
    if (m_kind == 15 && m_curFrame < FrameCount() - 1) {
        m_curFrame = static_cast<int>(0.5f * t) % FrameCount();
    }
    SetAlpha(alphaStart - alphaSlope * t);
    return t <= 70.0f;
}

bool CMsgEffect::AnimateFlier() {
    if (m_flying != 0 && m_owner != nullptr) {
        LookAt(m_owner->m_pos.x, m_owner->m_pos.z);
        // The half turn makes it face away from the owner: 300 degrees becomes 480, which wraps to
        // 120.
        m_angle = std::fmod(m_angle + 180.0f, 360.0f);
        m_curAction = GetDirIndex(m_angle) + 8;
        m_pos.x += m_base.x;
        m_pos.z += m_base.z;
        if (m_counter < 11 || m_counter > 24) {
            m_pos.y += m_base.y;
        }
        if (m_counter > 24) {
            m_ended = 1;
            m_base.y *= -1.9f;
        }
        m_curFrame = 0;
    } else if (m_arrived != 0) {
        // Here m_frameDelay counts steps: a delay of 4 changes the frame on every fourth step. The
        // minimum of 1 covers delays below 1.
        const int every = std::max(1, static_cast<int>(m_frameDelay));
        if (m_counter >= every) {
            m_counter = 0;
            m_curFrame = (m_curFrame + 1) % FrameCount();
        }
    }
    ++m_counter;
    return true;
}

bool CMsgEffect::AnimateTrailing() {
    const float delay = m_frameDelay > 0.0f ? m_frameDelay : 1.0f;
    const int count = FrameCount();
    m_curFrame = static_cast<int>(static_cast<float>(m_counter) / delay) % count;
    if (m_flying != 0) {
        // Flight lasts until the action's last frame, while the movement stops after 8 steps, so a
        // long action finishes in place.
        if (m_curFrame >= count - 1) {
            m_flying = 0;
        }
        if (m_counter < 8) {
            m_pos.x += m_base.x;
            m_pos.y += m_base.y;
            m_pos.z += m_base.z;
        }
    }
    ++m_counter;
    return true;
}
