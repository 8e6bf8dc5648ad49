// The frame every per-effect routine runs in: following the owner, frame tests, the
// restart rule, the standard launch, textures, band layers, values carried in
// m_targetPos and sounds heard from the player's place. Routines build on these steps
// and only write down where they depart from them.
#pragma once

#include <cstdint>
#include <initializer_list>

class CEffectPrim;
class CTesEffect;
struct PrimScratch;

namespace fx {

// The counter value at which a restarting routine begins again, and the duration it
// then gives its effect.
constexpr int kRestartFrame = 99999998;
constexpr int kEndlessDuration = 99999999;

// ---- Frame ----

// m_pos = the owner's m_pos; nothing without an owner.
void FollowOwner(CTesEffect& effect);
// Frame tests on m_stateCnt (0 on the routine's first call).
bool AtFrame(const CTesEffect& effect, int n);
bool BeforeFrame(const CTesEffect& effect, int n);
bool InFrames(const CTesEffect& effect, int first, int last);
// The restart rule, on entry: at kRestartFrame the counter goes back to 0 and, when
// `endless`, the duration becomes kEndlessDuration. True when it restarted.
bool ApplyRestart(CTesEffect& effect, bool endless = true);

// ---- Launch ----

// The standard launch: the primitive at offset 0 kept as m_curPrim, render flags 5,
// the effect's duration and one texture (the blank one when the name does not load).
// Null when nothing was launched: the routine skips that primitive's set-up and goes on.
CEffectPrim* LaunchStandard(CTesEffect& effect, int primId, const char* texture);
// m_frameCount texture slots, one per name, every slot filled (blank for a name that
// does not load or is null).
void FillTextures(CEffectPrim& prim, std::initializer_list<const char*> names);
// The standard launch with one texture slot per name, in order.
CEffectPrim* LaunchStandardTextures(CTesEffect& effect, int primId, std::initializer_list<const char*> names);

// ---- Layers ----

// One band as the routine tables list it.
struct Band {
    std::int16_t arc;
    float maxHeight;
    std::int16_t spin;
    std::int16_t alpha;
    float radius;
    std::int16_t tilt;
};

// Heights and point flags back to 0.
void ClearBand(PrimScratch& layer);
// The layer in use with the band's values: frame 0, aux[1] 0, cleared points and the
// switch value `fadeFrame`.
void SetBand(PrimScratch& layer, const Band& band, std::int16_t fadeFrame = 0);
// Layers `first` to 3 out of use.
void SwitchOffLayers(CEffectPrim& prim, int first);

// ---- Values ----

// A float read as an integer: truncated toward 0, held within the int range, NaN 0.
int ToInt(float value);
// A count or an angle carried in m_targetPos.x. (An actor id carried in .y is read
// bit for bit with ActorIdFromSlot, never by value.)
int CarriedCount(const CTesEffect& effect);

// ---- Sound ----

// The wave at the effect's place as heard from the player's (height 0 unless given).
void SoundAtEffect(const CTesEffect& effect, const char* wave, float height = 0.0f);

} // namespace fx
