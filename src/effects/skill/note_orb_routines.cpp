// Notes, marks, orbs and shards: small numbers of single pictures whose primitives move
// them by themselves; the routines give only the start values. Music notes fly towards
// the target, a mark unfolds over a spot, orbs circle the owner, ice shards grow and
// sparkles gather from a sphere around the owner.
#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "state/game_state.h"

namespace {

// The adapters turn call arguments into a texture and a kind, and the routines write start values
// into the layers of freshly launched primitives. Each routine follows its owner on every call,
// then returns unless the frame is one of its launch frames. Notes draw wander headings around the
// direction of the target and leave the shared rest to FinishNote. Orbs get one primitive each, up
// to a cap, while shards and sparkles use the layers of one primitive as their single pictures.
// The random draws are made in code order, so moving a line changes which value receives which
// draw.
constexpr int kNoteFrames = 30;
constexpr int kNoteEvery = 10;
constexpr int kMostOrbs = 5;
constexpr int kShardSecondFrame = 10;
constexpr float kSparkSphere = 70.0f;
constexpr int kNotePrim = 170;
constexpr int kStreamNotePrim = 155;
constexpr int kCounterMarkPrim = 147;
constexpr int kRedOrbPrim = 138;
constexpr int kThunderOrbPrim = 145;
constexpr int kShardPrim = 132;
constexpr int kGatherPrim = 159;
constexpr float kNoteRaise = -5.0f;
constexpr float kAboutFace = 180.0f;

// "effect\EI_홍색구슬.bmp" and "effect\구체3.bmp"
constexpr const char* kRedOrbTexture = "effect\\EI_\xC8\xAB\xBB\xF6\xB1\xB8\xBD\xBD.bmp";
// The literal is split before the 3 because a hex escape takes in all hex digits that follow;
// joined up, the last escape would swallow the 3.
constexpr const char* kRedOrbGlow = "effect\\\xB1\xB8\xC3\xBC"
                                    "3.bmp";
// Only this kind gives the red orb its second texture; other kinds pass null in that place.
constexpr int kGlowingRedOrbKind = 10;
constexpr const char* kThunderCore = "effect\\thunder_center.bmp";
constexpr const char* kThunderFrost = "effect\\freeze_a.bmp";

// The two note files of the reverberation, by the minimal-effects switch ("/mineffect").
constexpr const char* kReverbNotes[2][2] = {
    {"effect\\new_reverberation\\rev_note_01.tga", "effect\\new_reverberation\\rev_note_02.tga"},
    {"effect\\mineffect\\new_reverberation\\rev_note_01.tga",
     "effect\\mineffect\\new_reverberation\\rev_note_02.tga"},
};

// Corrects by one turn only, so it brings -360 up to just below 720 into range: 400 becomes 40 and
// -30 becomes 330. Larger angles would stay out of range.
float Wrap360(float angle) {
    if (angle >= 360.0f) {
        return angle - 360.0f;
    }
    return angle < 0.0f ? angle + 360.0f : angle;
}

// A point of a channel, relative to the effect: (0, -5, 0).
void RaisedPoint(C3dVector& point) { point = {0.0f, kNoteRaise, 0.0f}; }

std::int16_t HeadingToTarget(const CTesEffect& effect) {
    std::int16_t angle = 0;
    AngleFromVectorByTable(effect.m_targetPos.x - effect.m_pos.x, effect.m_targetPos.z - effect.m_pos.z, &angle);
    return angle;
}

// The rest of a note layer once its wander headings are drawn.
void FinishNote(PrimScratch& note, int kind) {
    // Fills the slots the callers leave open, so it must run after they have set values 0 to 2 and
    // 5 to 7.
    note.values[3] = kAboutFace;
    note.values[4] = kAboutFace;
    note.values[12] = 0.0f;
    RaisedPoint(note.points[0]);
    note.values[8] = kAboutFace;
    note.values[9] = kAboutFace;
    // Wraps the headings in values 0 to 9, drawn and fixed alike. A heading plus a draw of up to
    // 359 can pass 360, and one turn brings it back as long as the heading itself is within 0 to
    // 360. Values 12 and 13 are outside the loop.
    for (int i = 0; i <= 9; ++i) {
        note.values[i] = Wrap360(note.values[i]);
    }
    note.values[13] = 0.0f;
    note.flags[0] = static_cast<std::uint8_t>(kind);
}

// True on frames 0, 10 and 20; 30 is already excluded, so a note routine launches three times.
bool NoteFrame(const CTesEffect& effect) {
    return effect.m_stateCnt < kNoteFrames && effect.m_stateCnt % kNoteEvery == 0;
}

// The layer-0 draws the orbs share: six phases, then the orbit place and a last phase.
void OrbPhases(PrimScratch& orb) {
    // Fills values 0 to 5 with whole degrees from 0 to 359; the callers set values 6 to 8 and 10
    // themselves.
    for (int i = 0; i <= 5; ++i) {
        orb.values[i] = static_cast<float>(fx::Rand() % 360);
    }
}

// The reverberation's entry names its two notes N1 and N2 (kind 3) and picks the files
// by the minimal-effects switch on every call.
constexpr int kReverbNoteKind = 3;

bool SlotFlyingNotes(CTesEffect& e, const EffectCall& c) {
    // The named pair is recognised only when the call has no parsed arguments and its raw text
    // begins with N1; anything else goes through the ordinary arguments below.
    if (c.args.empty() && c.text.starts_with("N1")) {
        const auto& names = kReverbNotes[g_gameState.m_minEffect == 1 ? 1 : 0];
        // Both calls see the same frame count, so each launch frame starts two primitives, one for
        // each note file.
        e.EffectFlyingNotes(names[0], kReverbNoteKind);
        e.EffectFlyingNotes(names[1], kReverbNoteKind);
        return true;
    }
    e.EffectFlyingNotes(fx::TextArg(c, 0), static_cast<char>(fx::CharArg(c, 1)));
    return true;
}
bool SlotNoteStream(CTesEffect& e, const EffectCall& c) {
    e.EffectNoteStream(fx::TextArg(c, 0), static_cast<char>(fx::CharArg(c, 1)));
    return true;
}
bool SlotCounterMark(CTesEffect& e, const EffectCall& c) {
    e.EffectCounterMark(fx::TextArg(c, 0), static_cast<short>(std::atoi(fx::TextArg(c, 1))));
    return true;
}
// The call's arguments are not read: number, place and life of the orbs come from the effect
// itself.
bool SlotThunderOrbs(CTesEffect& e, const EffectCall&) {
    e.EffectThunderOrbs();
    return true;
}
bool SlotFreezeShards(CTesEffect& e, const EffectCall& c) {
    e.EffectFreezeShards(fx::TextArg(c, 0), static_cast<char>(fx::CharArg(c, 1)));
    return true;
}
bool SlotGatheringSparks(CTesEffect& e, const EffectCall& c) {
    e.EffectGatheringSparks(fx::TextArg(c, 0), static_cast<char>(fx::CharArg(c, 1)));
    return true;
}

} // namespace

void CTesEffect::EffectFlyingNotes(const char* texture, char kind) {
    fx::FollowOwner(*this);
    if (!NoteFrame(*this)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kNotePrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 0);
    // Every layer carries a note of its own with its own draws, unlike the note stream, which uses
    // layer 0 alone.
    for (PrimScratch& note : prim->m_scratch) {
        note.kind = 1;
        // Gives 0.40 to 0.42, a very narrow spread.
        note.height = static_cast<float>(fx::Rand() % 21) * 0.001f + 0.4f;
        // Kind 3 spreads the radius from 1.0 to 5.0, the others from 3.0 to 5.0.
        note.radius = kind == 3 ? static_cast<float>(fx::Rand() % 41) * 0.1f + 1.0f
                                : static_cast<float>(fx::Rand() % 21) * 0.1f + 3.0f;
        note.tick = 0;
        note.tilt = HeadingToTarget(*this);
        RaisedPoint(note.points[2]);
        // Values 0 to 2 and 5 to 7 are two sets of headings. Each starts straight at the target
        // and then takes two random ones from the full circle.
        note.values[0] = note.tilt;
        note.values[1] = static_cast<float>(note.tilt + fx::Rand() % 360);
        note.values[2] = static_cast<float>(note.tilt + fx::Rand() % 360);
        note.values[5] = note.tilt;
        note.values[6] = static_cast<float>(note.tilt + fx::Rand() % 360);
        note.values[7] = static_cast<float>(note.tilt + fx::Rand() % 360);
        // Comes last because it wraps the headings just drawn.
        FinishNote(note, kind);
    }
}

void CTesEffect::EffectNoteStream(const char* texture, char kind) {
    fx::FollowOwner(*this);
    if (!NoteFrame(*this)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kStreamNotePrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 0);
    PrimScratch& note = prim->m_scratch[0];
    note.kind = 1;
    // Gives 0.80 to 1.00, about twice the height of a flying note.
    note.height = static_cast<float>(fx::Rand() % 21) * 0.01f + 0.8f;
    note.radius = static_cast<float>(fx::Rand() % 21) * 0.1f + 3.0f;
    note.tick = 0;
    note.tilt = HeadingToTarget(*this);
    RaisedPoint(note.points[2]);
    note.values[0] = note.tilt;
    // The wander stays within 45 degrees either side of the target: with a heading of 20 and a
    // draw of 0 it is -25, which FinishNote turns into 335.
    note.values[1] = static_cast<float>(note.tilt - 45 + fx::Rand() % 91);
    note.values[2] = static_cast<float>(note.tilt - 45 + fx::Rand() % 91);
    note.values[5] = note.tilt;
    note.values[6] = static_cast<float>(note.tilt - 45 + fx::Rand() % 91);
    note.values[7] = static_cast<float>(note.tilt - 45 + fx::Rand() % 91);
    FinishNote(note, kind);
}

void CTesEffect::EffectCounterMark(const char* texture, short kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kCounterMarkPrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 0);
    PrimScratch& mark = prim->m_scratch[0];
    mark.kind = 1;
    mark.tick = 0;
    // Kinds 1 and 2 share the wide radius of 21 and differ only in flags[4], 6 or 7; any other
    // kind gets radius 13 and flag 5.
    const bool wide = kind == 1 || kind == 2;
    mark.radius = wide ? 21.0f : 13.0f;
    mark.flags[4] = static_cast<std::uint8_t>(kind == 1 ? 6 : kind == 2 ? 7 : 5);
    mark.alpha = 0;
    mark.flags[0] = 0;
    // Clears all of the layer's values, so a value that should start at something else has to be
    // set after this.
    std::fill(std::begin(mark.values), std::end(mark.values), 0.0f);
}

void CTesEffect::EffectRedOrbs(char kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // A count of 0 or less leaves the loop without a launch, and anything above 5 is cut to 5.
    const int count = std::min(fx::CarriedCount(*this), kMostOrbs);
    for (int i = 0; i < count; ++i) {
        CEffectPrim* prim = fx::Launch(*this, kRedOrbPrim);
        if (prim == nullptr) {
            // One failed launch skips that orb only; the others keep the places that follow from
            // their own index.
            continue;
        }
        prim->m_renderFlag = 5;
        // The orb is given the effect's own duration, so the two are set to the same length.
        prim->m_duration = m_duration;
        PrimScratch& orb = prim->m_scratch[0];
        orb.kind = 1;
        OrbPhases(orb);
        // 72 is a fifth of a circle, matching the cap of five orbs.
        orb.values[6] = static_cast<float>(72 * i);
        orb.values[7] = -15.0f;
        orb.radius = 1.5f;
        orb.values[10] = 0.0f;
        // Each orb adds its own draw, so the orbs are not evenly spaced. The largest sum is 288 +
        // 359 = 647, and a single subtraction brings that down to 287.
        orb.values[6] += static_cast<float>(fx::Rand() % 360);
        if (orb.values[6] >= 360.0f) {
            orb.values[6] -= 360.0f;
        }
        orb.flags[0] = static_cast<std::uint8_t>(kind);
        orb.values[8] = static_cast<float>(fx::Rand() % 360);
        orb.alpha = 0;
        orb.tick = 0;
        fx::FillTextures(*prim, {kRedOrbTexture, kind == kGlowingRedOrbKind ? kRedOrbGlow : nullptr});
    }
}

void CTesEffect::EffectThunderOrbs() {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    const int count = std::min(fx::CarriedCount(*this), kMostOrbs);
    for (int i = 0; i < count; ++i) {
        CEffectPrim* prim = fx::Launch(*this, kThunderOrbPrim);
        if (prim == nullptr) {
            continue;
        }
        prim->m_renderFlag = 5;
        prim->m_duration = m_duration;
        PrimScratch& orb = prim->m_scratch[0];
        orb.kind = 1;
        OrbPhases(orb);
        // The step is a full circle divided by m_targetPos.x, not by the capped count: with 4
        // there, orbs 0 to 3 start at 0, 90, 180 and 270. No random turn is added, unlike the red
        // orbs.
        orb.values[6] = 360.0f * static_cast<float>(i) / m_targetPos.x;
        orb.values[7] = -15.0f;
        orb.radius = 1.0f;
        orb.values[10] = 0.0f;
        orb.flags[0] = 1;
        orb.values[8] = static_cast<float>(fx::Rand() % 360);
        orb.alpha = 0;
        orb.tick = 0;
        fx::FillTextures(*prim, {kThunderCore, kThunderFrost});
        // Runs over layer 0 as well, after its orb values are set; it touches only tick, arc,
        // height, angle and tilt, so those values survive.
        for (int k = 0; k < 4; ++k) {
            PrimScratch& layer = prim->m_scratch[k];
            // The layers start at 0, -20, -40 and -60, each 20 ticks behind the one before.
            layer.tick = -20 * k;
            layer.arc = static_cast<std::int16_t>(fx::Rand() % 360);
            layer.height = 3.0f;
            layer.angle = static_cast<std::int16_t>(fx::Rand() % 360);
            layer.tilt = 200;
        }
    }
}

void CTesEffect::EffectFreezeShards(const char* texture, char kind) {
    fx::FollowOwner(*this);
    // Both frames launch a full primitive, so eight shards are set up in all, the second four 10
    // frames after the first.
    if (!fx::AtFrame(*this, 0) && !fx::AtFrame(*this, kShardSecondFrame)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kShardPrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 1.0f;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& shard = prim->m_scratch[k];
        shard.kind = 1;
        // Starting ticks of 0, -20, -40 and -60 stagger the four shards of one primitive.
        shard.tick = -20 * k;
        shard.arc = static_cast<std::int16_t>(fx::Rand() % 360);
        shard.height = 10.0f;
        shard.angle = static_cast<std::int16_t>(fx::Rand() % 360);
        shard.alpha = 100;
        shard.values[4] = 10.0f;
        // The shard's own index is stored with it, so the four layers differ in this value as well
        // as in their ticks and random angles.
        shard.values[3] = static_cast<float>(k);
        shard.values[5] = static_cast<float>(kind);
    }
}

void CTesEffect::EffectGatheringSparks(const char* texture, char kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kGatherPrim, texture);
    if (prim == nullptr) {
        return;
    }
    for (PrimScratch& spark : prim->m_scratch) {
        spark.kind = 1;
        spark.values[4] = 0.0f;
        // Start ticks from 0 down to -100 spread the sparkles in time, so they do not all set out
        // together.
        spark.tick = -(fx::Rand() % 101);
        spark.radius = 4.0f;
        spark.alpha = 0;
        spark.tilt = static_cast<std::int16_t>(fx::Rand() % 360);
        spark.angle = static_cast<std::int16_t>(fx::Rand() % 360);
        spark.values[0] = -5.0f;
        spark.values[1] = 0.5f;
        spark.flags[0] = 0;
        spark.flags[1] = 0;
        spark.flags[2] = static_cast<std::uint8_t>(kind);
        // Tilt and angle place the spark on a sphere of radius 70: the tilt gives z and the radius
        // of the ring at that depth, the angle the place on that ring. Tilt 0 with angle 90 gives
        // (0, 65, 0), as y is shifted by -5; tilt 90 gives z 70 and a ring of about 0, whatever
        // the angle.
        const float ring = CosDeg(spark.tilt) * kSparkSphere;
        spark.points[0].z = SinDeg(spark.tilt) * kSparkSphere;
        spark.points[0].x = CosDeg(spark.angle) * ring;
        spark.points[0].y = SinDeg(spark.angle) * ring + kNoteRaise;
    }
}

namespace fx {

// The strings are the names the bindings are listed under; flying notes and the note stream take
// the same argument types, so swapping their adapters would still compile.
void AddNoteOrbSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 969", SlotFlyingNotes});
    bindings.push_back({"routine 854b", SlotNoteStream});
    bindings.push_back({"routine 758", SlotCounterMark});
    bindings.push_back({"routine 833", SlotThunderOrbs});
    bindings.push_back({"routine 861", SlotFreezeShards});
    bindings.push_back({"routine 882", SlotGatheringSparks});
}

} // namespace fx
