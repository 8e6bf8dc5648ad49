// The effects an entering actor carries: its marker and the effects of its entry flags,
// added to visible actors and taken from hidden ones.
#include "actors/game_actor.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "packets/world/world_packets.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

enum class EFlagWork : std::uint8_t {
    Ensure,       // launch the effect unless the actor carries it
    EnsureSignal, // the same, and tell the new effect the value (effect message 44)
    LaunchPair,   // when the first is absent, launch both
    Darken,       // the darkened, stopped look
};

struct SFlagEffect {
    std::uint32_t bit;
    std::uint32_t unlessAny; // skipped while one of these bits is set
    EFlagWork work;
    int effect;
    int value; // the signal value, or the second effect of a pair
};

// Player characters, in the order the bits are handled.
constexpr SFlagEffect kPcFlagEffects[] = {
    {0x1, 0, EFlagWork::EnsureSignal, 166, 130},
    {0x2, 0x1, EFlagWork::EnsureSignal, 166, 128},
    {0x4, 0x3, EFlagWork::EnsureSignal, 166, 169},
    {0x4000, 0x7, EFlagWork::Ensure, 617, 0},
    {0x8, 0, EFlagWork::Ensure, 203, 0},
    {0x10, 0, EFlagWork::Ensure, 254, 0},
    {0x1000, 0, EFlagWork::LaunchPair, 418, 544},
    {0x2000, 0, EFlagWork::Ensure, 419, 0},
    {0x8000, 0, EFlagWork::Ensure, 424, 0},
    {0x20000, 0, EFlagWork::Ensure, 586, 0},
    {0x10000, 0, EFlagWork::Ensure, 655, 0},
    {0x40, 0, EFlagWork::Ensure, 474, 0},
    {0x100, 0, EFlagWork::Ensure, 382, 0},
    {0x80, 0, EFlagWork::Ensure, 368, 0},
    {0x200, 0, EFlagWork::Ensure, 394, 0},
    {0x400, 0, EFlagWork::Ensure, 396, 0},
    {0x20, 0, EFlagWork::Darken, 0, 0},
    {0x800, 0, EFlagWork::Ensure, 375, 0},
};

// Other actors: each bit ensures its effect or clears it; some clearings leave an effect
// behind after each removal (0: none).
struct SNpcFlagEffect {
    std::uint32_t bit;
    int effect;
    int afterRemoval;
};
constexpr SNpcFlagEffect kNpcFlagEffects[] = {
    {0x2, 420, 540}, {0x4, 427, 0}, {0x10, 254, 0}, {0x10000, 655, 656}, {0x8000, 667, 0}, {0x800, 375, 0},
};

constexpr int kPcHiddenClears[] = {203, 254, 418, 586};
constexpr int kNpcHiddenClears[] = {203, 254, 418};
constexpr int kEffectSignal = 44;
// A removal the actor does not carry out must not hold the handler.
constexpr int kMaxRemovals = 256;

CTesEffect* Ensure(CGameActor& actor, int effect) {
    return actor.HasEffect(effect) ? nullptr : actor.LaunchEffect(effect, 0.0f, 0.0f, 0.0f, 0.0f);
}

void Clear(CGameActor& actor, int effect, int afterRemoval) {
    for (int i = 0; i < kMaxRemovals && actor.HasEffect(effect); ++i) {
        actor.SendMsg(nullptr, AM_REMOVE_EFFECT, effect, 0, 0, 0);
        if (afterRemoval != 0) {
            actor.LaunchEffect(afterRemoval, 0.0f, 0.0f, 0.0f, 0.0f);
        }
    }
}

void Darken(CGameActor& actor, bool playerJob) {
    const int job = actor.GetDisplayJob();
    if (playerJob && (job == 15 || job == 4016 || job == 4038 || job == 4070 || job == 4077)) {
        actor.PlaySpecialMotion(96, 4, 4, 96, 4, 1, 99999999, 0);
    } else {
        actor.m_isMotionFrozen = 1;
    }
    actor.m_isTinted = 1;
    actor.SetColor(-1, 64, 64, 64);
}

void AddPcEffects(CGameActor& actor, std::uint32_t flags) {
    for (const SFlagEffect& row : kPcFlagEffects) {
        if ((flags & row.bit) == 0 || (flags & row.unlessAny) != 0) {
            continue;
        }
        switch (row.work) {
        case EFlagWork::Ensure: Ensure(actor, row.effect); break;
        case EFlagWork::EnsureSignal:
            if (CTesEffect* effect = Ensure(actor, row.effect)) {
                effect->HandleMsg(nullptr, kEffectSignal, 0xFFFF, row.value, 0, 0);
            }
            break;
        case EFlagWork::LaunchPair:
            if (!actor.HasEffect(row.effect)) {
                actor.LaunchEffect(row.effect, 0.0f, 0.0f, 0.0f, 0.0f);
                actor.LaunchEffect(row.value, 0.0f, 0.0f, 0.0f, 0.0f);
            }
            break;
        case EFlagWork::Darken: Darken(actor, true); break;
        }
    }
}

void SetNpcEffects(CGameActor& actor, std::uint32_t flags) {
    if ((flags & 0x20) != 0) {
        Darken(actor, false);
    }
    for (const SNpcFlagEffect& row : kNpcFlagEffects) {
        if ((flags & row.bit) != 0) {
            Ensure(actor, row.effect);
        } else {
            Clear(actor, row.effect, row.afterRemoval);
        }
    }
}

} // namespace

void ApplyEntryEffectFlags(CGameMode& mode, int id, std::uint32_t effectState, int markerKind, std::uint32_t flags) {
    CGameActor* actor = mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(id) : nullptr;
    if (actor == nullptr) {
        return;
    }
    actor->m_markerKind = static_cast<SHORT>(markerKind);
    if (!CGameState::OptionBit6(effectState)) {
        actor->ApplyMarkerEffect();
    }
    const bool hidden = CGameState::OptionBit1(actor->m_effectState) || CGameState::OptionBit2(actor->m_effectState);
    const bool playerJob = CGameState::IsPlayerJob(actor->GetDisplayJob());
    if (playerJob && !hidden) {
        AddPcEffects(*actor, flags);
    } else if (playerJob) {
        for (const int effect : kPcHiddenClears) {
            Clear(*actor, effect, 0);
        }
    } else if (!hidden) {
        SetNpcEffects(*actor, flags);
    } else {
        for (const int effect : kNpcHiddenClears) {
            Clear(*actor, effect, 0);
        }
    }
}
