// The skill visuals that depend on a condition, repeat a step or compute positions.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actors/game_actor.h"
#include "actors/msg_effect.h"
#include "actors/skill.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/dispatch/server_message.h"
#include "packets/services/effect_notice_services.h"
#include "packets/skill_effects/skill_visual_steps.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace skillvisuals {
namespace {

// Replaces std::rand for the ring angles while set; null goes back to std::rand.
int (*g_ringRandom)() = nullptr;

constexpr std::int64_t kNumberKind = 114;
constexpr DWORD kAmountColour = 0xFF00FF00;
constexpr int kGaugeMsPerValue = 400;
constexpr int kCastState = 13;
constexpr int kNameValueMsg = 1617;
constexpr DWORD kNameValueColour = 0x00C8C8FF;
constexpr int kNameValueLineKind = 15;
constexpr int kRingEffects = 10;
constexpr int kRingSector = 36;
constexpr float kRingRadius = 80.0f;
constexpr int kGridType = 1059;

int RingRandom() { return g_ringRandom != nullptr ? g_ringRandom() : std::rand(); }

// Null-tolerant launch: a missing actor gives a null effect, so callers that use the result have
// to check it.
CTesEffect* On(CGameActor* actor, int effectId) {
    return actor != nullptr ? actor->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f) : nullptr;
}

// The id is compared as a signed 32-bit value because the account id is stored signed.
bool IsOwnId(std::uint32_t id) { return static_cast<std::int32_t>(id) == g_gameState.m_accountId; }

// The value as an amount: the bigger the amount, the bigger the effect.
void ShowAmount(const SVisualContext& c) {
    CGameActor& target = *c.target;
    // Tested from the top down, so 4000 takes the particle, 2000 to 3999 effect 313, 200 to 1999
    // effect 312, and anything lower, zero and negatives included, effect 7. The number is shown
    // in every case.
    if (c.value >= 4000) {
        LaunchParticle(target.m_id, 325, target.m_pos, 0, -1);
    } else if (c.value >= 2000) {
        On(&target, 313);
    } else if (c.value >= 200) {
        On(&target, 312);
    } else {
        On(&target, 7);
    }
    target.SendMsg(nullptr, AM_SHOW_NUMBER, c.value, kAmountColour, kNumberKind, 0);
}

void CastGauge(const SVisualContext& c) {
    CGameActor& source = *c.source;
    // The product wraps as a 32-bit one does.
    const auto ms = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.value) * kGaugeMsPerValue);
    // A value of 5 gives 2000 ms. From 5368710 the product passes the signed range and turns
    // negative, which is why it is multiplied unsigned and then cast.
    source.SendMsg(nullptr, AM_SHOW_PROGRESS, ms, 0, 0, 0);
    source.SetState(kCastState, 1);
    // The gauge goes up for every source and is taken down again after the state change unless the
    // source is the player's own id, so the cast state is set for others too.
    if (!IsOwnId(c.sourceId)) {
        source.SendMsg(nullptr, AM_HIDE_PROGRESS, 0, 0, 0, 0);
    }
}

void GroundSkillWithBird(const SVisualContext& c) {
    CWorld* world = c.mode != nullptr ? c.mode->GetWorld() : nullptr;
    // Here targetId names a ground skill, not an actor, so it is searched for in the world; when
    // none is found, neither the effect nor the companion's flight happens.
    CGameActor* ground = world != nullptr ? world->FindGroundSkill(static_cast<int>(c.targetId)) : nullptr;
    if (ground == nullptr) {
        return;
    }
    On(ground, 111);
    if (CMsgEffect* bird = c.source->GetSlot(SLOT_COMPANION)) {
        // A local copy of the position is passed by address, so the pointer holds only for the
        // duration of the call.
        C3dVector point = ground->m_pos;
        bird->SendMsg(nullptr, AM_FLY_TO, reinterpret_cast<std::intptr_t>(&point), 0, 0, 0);
    }
}

void NameValueLine(const SVisualContext& c) {
    CGameActor& target = *c.target;
    // The chat line is only for the player who used the skill; both effects below play whoever the
    // source is.
    if (IsOwnId(c.sourceId) && c.mode != nullptr) {
        const std::string name = c.mode->GetActorName(target.m_id);
        const std::string line = FormatServerMessage(kNameValueMsg, {name, c.value});
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kNameValueColour,
                            kNameValueLineKind, 0);
    }
    if (CTesEffect* effect = On(&target, 274)) {
        PointEffectAt(effect, target.m_pos);
    }
    On(&target, 268);
}

// A special motion of act 96 (the second act the same), then an effect when the player acts.
void MotionThenOwnEffect(const SVisualContext& c, int first, int last, DWORD ms, int loop, int effectId) {
    CGameActor& source = *c.source;
    source.PlaySpecialMotion(96, first, last, 96, first, 1, ms, loop);
    if (c.source == c.player) {
        On(&source, effectId);
    }
}

// Splits the circle into ten sectors of 36 degrees and puts one effect at a random angle in each,
// so the ring looks irregular but has no large gap. The count and the sector size must keep
// multiplying to 360.
void Ring(const SVisualContext& c) {
    CGameActor& source = *c.source;
    for (int i = 0; i < kRingEffects; ++i) {
        CTesEffect* effect = On(&source, 801);
        // A failed launch skips its sector without drawing a random number, so the sectors after
        // it use earlier numbers from the source.
        if (effect == nullptr) {
            continue;
        }
        // For i = 3 the angle is 108 plus 0 to 35, so 108 to 143. The random source must not
        // return negatives, or the angle falls into the sector before.
        const int angle = kRingSector * i + RingRandom() % kRingSector;
        const C3dVector point{source.m_pos.x + CosDeg(angle) * kRingRadius, source.m_pos.y,
                              source.m_pos.z + SinDeg(angle) * kRingRadius};
        PointEffectAt(effect, point);
    }
    PlayNoticeSound("jack_frost.wav", 0.0f, 0.0f, 0.0f);
}

void ShadowForm(const SVisualContext& c) {
    if (c.source == nullptr) {
        return;
    }
    PlayNoticeSound("effect\\shadowform.wav", 0.0f, 0.0f, 0.0f);
    On(c.source, 826);
    if (c.sourceId != 0 && c.targetId != 0) {
        // This vector is no position: x and y carry the source and target ids, encoded by
        // ActorIdToSlot. That is why both ids must be nonzero for this effect, while 826 plays
        // without them.
        PointEffectAt(On(c.source, 819), C3dVector{ActorIdToSlot(static_cast<std::int32_t>(c.sourceId)),
                                                   ActorIdToSlot(static_cast<std::int32_t>(c.targetId)), 0.0f});
    }
}

// Launches nine particles in a 3 by 3 square centred on the source, all at the source's height.
// They have owner 0, so they are not tied to the actor's id.
void Grid(const SVisualContext& c) {
    if (!IsParticleType(kGridType)) {
        return;
    }
    const CWorld* world = c.mode != nullptr ? c.mode->GetWorld() : nullptr;
    const int cellSize =
        world != nullptr && world->attr != nullptr ? world->attr->GetCellSize() : C3dAttr::kDefaultCellSize;
    // The spacing grows with the value: with a cell size of 5 and a value of 1 it is 5 * (1 + 2) =
    // 15, giving offsets of -15, 0 and 15 on x and z.
    const float d = static_cast<float>(cellSize) * (static_cast<float>(c.value) + 2.0f);
    const C3dVector& at = c.source->m_pos;
    for (int r = 1; r >= -1; --r) {
        for (int col = -1; col <= 1; ++col) {
            LaunchParticle(0, kGridType, C3dVector{at.x + col * d, at.y, at.z + r * d}, 0, -1);
        }
    }
}

} // namespace

void SetRingRandomSource(int (*source)()) { g_ringRandom = source; }

// Returns whether the skill has a case here, not whether anything was shown: a known skill with a
// missing actor still gives true. Apart from ShadowForm, the helpers called here dereference their
// actor unchecked, so the null tests in the cases must stay.
bool PlayCompositeVisuals(const SVisualContext& c) {
    CGameActor* source = c.source;
    CGameActor* target = c.target;
    switch (c.skillId) {
    case 28:
    case 334:
    case 729:
    case 2043:
    case 2051:
    case 8001:
        if (target != nullptr) {
            ShowAmount(c);
        }
        return true;
    case 54:
        if (target != nullptr) {
            On(target, 77);
            if (CGameState::IsPlayerJob(target->GetDisplayJob())) {
                On(target, 140);
            }
        }
        return true;
    case 61:
        if (source != nullptr) {
            CastGauge(c);
        }
        return true;
    case 71:
        if (target != nullptr && g_clientInfo.ServiceType == 0) {
            On(target, 136);
        }
        return true;
    case 131:
        if (source != nullptr) {
            GroundSkillWithBird(c);
        }
        return true;
    case 211:
        if (target != nullptr) {
            NameValueLine(c);
        }
        return true;
    case 318:
        if (source != nullptr) {
            MotionThenOwnEffect(c, 4, 5, 1800, 1, 295);
        }
        return true;
    case 326:
        if (source != nullptr) {
            MotionThenOwnEffect(c, 0, 0, 1200, 0, 296);
        }
        return true;
    case 411:
        if (source != nullptr) {
            // Steps through two stages: with 443 running, 444 is launched; with neither 443 nor
            // 442, 442 starts. With only 442 running nothing happens, so it is not stacked.
            if (source->HasEffect(443)) {
                On(source, 444);
            } else if (!source->HasEffect(442)) {
                On(source, 442);
            }
        }
        return true;
    case 720:
    case 2204:
        // Ring only uses the source, yet without a target neither the effects nor the sound play.
        if (source != nullptr && target != nullptr) {
            Ring(c);
        }
        return true;
    case 2017:
        // No null test is needed, as On ignores a missing actor.
        On(source, 17);
        if (target != nullptr) {
            if (c.mode != nullptr) {
                c.mode->SendMsg(MM_QUAKE_VIEW, 0, 0, 0, 0);
            }
            // effect\mon_맹룡과강.wav
            PlayNoticeSound("effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav", 0.0f, 0.0f, 0.0f);
            On(target, 263);
            On(target, 330);
        }
        return true;
    case 2287: ShadowForm(c); return true;
    case 5007:
        if (source != nullptr) {
            Grid(c);
        }
        return true;
    default: return false;
    }
}

} // namespace skillvisuals
