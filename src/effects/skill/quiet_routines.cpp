// Routines that launch no primitive: a chat line said by the player, the cloak's dark
// tint, an animation held above the owner and a bare call counter.
#include "actors/able_to_make_effect.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_chat_ids.h"

namespace {

constexpr const char* kCloakWave = "effect\\assasin_cloaking.wav";
constexpr int kCloakAlpha = 50;
constexpr float kStrAnimRaise = -80.0f;

bool SlotSayRandomLine(CTesEffect& e, const EffectCall& c) {
    e.EffectSayRandomLine(static_cast<char>(fx::CharArg(c, 0)));
    return true;
}
bool SlotCloakTint(CTesEffect& e, const EffectCall&) {
    e.EffectCloakTint();
    return true;
}
// The only slot here that passes on its routine's own result; the other two report true on every
// call.
bool SlotStrAnimHigh(CTesEffect& e, const EffectCall&) { return e.EffectStrAnimHigh(); }

} // namespace

void CTesEffect::EffectSayRandomLine(char value) {
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    if (CGameMode* mode = fx::GameMode()) {
        // The cast through signed char fixes the sign on platforms where plain char is unsigned:
        // byte 0xFF is sent as -1, not 255.
        mode->SendMsg(gamechat::MM_JOKE_LINE, static_cast<int>(static_cast<signed char>(value)), 0, 0, 0);
    }
}

void CTesEffect::EffectCloakTint() {
    if (fx::AtFrame(*this, 0)) {
        fx::SoundAtEffect(*this, kCloakWave);
    }
    // The tint is applied on every call, not only at frame 0 like the sound, so it is renewed if
    // something else recolours the owner in between.
    if (m_owner != nullptr) {
        m_owner->SetColor(kCloakAlpha, 0, 0, 0);
    }
    // Outside the owner test, so the shadow flag is cleared even when there is no owner to tint.
    m_hasShadow = 0;
}

bool CTesEffect::EffectStrAnimHigh() { return ProcessStrAnim(0.0f, kStrAnimRaise, 0.0f); }

namespace fx {

void AddQuietRoutineSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 295", SlotSayRandomLine});
    bindings.push_back({"routine 809", SlotCloakTint});
    bindings.push_back({"routine 920", SlotStrAnimHigh});
}

} // namespace fx
