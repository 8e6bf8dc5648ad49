// Cast circles: the rings at a caster's feet while a spell is cast, through the two
// ring launchers, by texture and style per effect id.
#include "actors/able_to_make_effect.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/tes_effect.h"

namespace {

constexpr const char* kBeginSpell = "effect\\EF_BeginSpell.wav";

struct CastCircle {
    int effectId;
    const char* texture;
    int style;
};

// The '!' styles are character literals stored as the int 33. Rows are found by id, so their order
// does not matter as long as no id appears twice.
constexpr CastCircle kCastCircles[] = {
    {54, "effect\\ring_blue.tga", 2},   {55, "effect\\ring_yellow.tga", 1},     {56, "effect\\Magic_Green.tga", '!'},
    {57, "effect\\ring_yellow.tga", 0}, {59, "effect\\Magic_Violet.tga", '!'},  {58, "effect\\ring_white.tga", 0},
    {12, "effect\\ring_yellow.tga", 1}, {1664, "effect\\ring_yellow.tga", '!'},
};

// Returns a pointer into the constant table, or null for an id without a row; both callers check
// for null before using it.
const CastCircle* CastCircleOf(int effectId) {
    for (const CastCircle& row : kCastCircles) {
        if (row.effectId == effectId) {
            return &row;
        }
    }
    return nullptr;
}

bool SlotCastCircle(CTesEffect& effect, const EffectCall&) {
    effect.ProcessCastCircle();
    return true;
}

bool SlotCastCylinder(CTesEffect& effect, const EffectCall&) {
    effect.ProcessCastCylinder();
    return true;
}

} // namespace

// Follows the owner even for an unlisted id, but then makes no sound and launches no ring. The
// ring and its sound come only at state count 0.
void CTesEffect::ProcessCastCircle() {
    fx::FollowOwner(*this);
    const CastCircle* row = CastCircleOf(m_effectId);
    if (m_stateCnt != 0 || row == nullptr) {
        return;
    }
    fx::SoundWithoutCopy(*this, kBeginSpell);
    LaunchRingPrim(row->texture, row->style);
}

// Uses the same table and conditions as the circle, but launches two cylinders with the same
// texture and style, which differ only in the first argument, 45 and 25.
void CTesEffect::ProcessCastCylinder() {
    fx::FollowOwner(*this);
    const CastCircle* row = CastCircleOf(m_effectId);
    if (m_stateCnt != 0 || row == nullptr) {
        return;
    }
    fx::SoundWithoutCopy(*this, kBeginSpell);
    LaunchCylinderPrim(45, row->texture, row->style);
    LaunchCylinderPrim(25, row->texture, row->style);
}

namespace fx {

// Both wrappers ignore the call's arguments, because texture and style come from the effect id.
void AddCastCircleSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessCastCircle", SlotCastCircle});
    bindings.push_back({"ProcessCastCylinder", SlotCastCylinder});
}

} // namespace fx
