// The ground skill notice: the ground-skill record to the acting actor, the shout, and the
// sounds and effects a few skills show on the source or at the cell.
#include <cstdint>

#include "actors/game_actor.h"
#include "foundation/3d_vector.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/services/skill_services.h"
#include "packets/skills/skill_packets.h"
#include "state/game_state.h"

namespace {

// Answers a ground skill notice in two stages: the acting actor gets a record of the skill, then
// the player sees and hears what belongs to it. OnGroundSkill reads the packet, bundles the mode,
// the source and the cell into an SNotice, and PlayVisuals picks between two hand-written routines
// and the kVisuals table, whose steps RunStep carries out in order. The source may be null all the
// way down, so source-bound effects drop out while sounds and cell effects still play. Monsters
// skip the shout and show visuals for two skills only.
constexpr int kArrowSkill = 47;
constexpr float kArrowValue = 18.0f;
constexpr int kMonsterOnlySkill = 712;
constexpr int kMonsterOnlyEffect = 409;
constexpr int kMonsterSharedSkill = 736;
// The arrows of skill 47, one per neighbour of the target cell.
constexpr int kArrowOffsets[8][2] = {{1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};

// One step of a skill's visuals: a sound, an effect on the source, an effect at the cell
// (with its lifetime), or an effect on the source that is given the cell position.
struct SStep {
    // End is the default, so the slots a table row leaves empty turn into steps that do nothing.
    // Skill 362 lists one sound and its other four steps are End.
    enum Kind { Sound, OnSource, AtCell, PlacedOnSource, End } kind = End;
    int effect = 0;
    int lifetime = 0;
    const char* sound = nullptr;
};
constexpr SStep Sound(const char* name) { return SStep{SStep::Sound, 0, 0, name}; }
constexpr SStep OnSource(int effect) { return SStep{SStep::OnSource, effect, 0, nullptr}; }
constexpr SStep AtCell(int effect, int lifetime) { return SStep{SStep::AtCell, effect, lifetime, nullptr}; }
constexpr SStep Placed(int effect) { return SStep{SStep::PlacedOnSource, effect, 0, nullptr}; }

struct SGroundVisual {
    int skillId;
    // Skills 2317 and 2518 fill all five slots; a longer sequence needs a larger array here before
    // it will compile.
    SStep steps[5];
};

// Sound names in code page 949.
constexpr const char* kBasilica = "effect\\\xB9\xD9\xBD\xC7\xB8\xAE\xC4\xAB.wav";                     // 바실리카
// A hex escape runs on for as long as hex digits follow it. These names work because each escaped
// byte is followed by another backslash or by the dot; a letter from A to F typed right after one
// would be swallowed.
constexpr const char* kGospel = "effect\\\xB0\xA1\xBD\xBA\xC6\xE7.wav";                               // 가스펠
constexpr const char* kPsychicWave = "effect\\S\xBB\xE7\xC0\xCC\xC5\xB1\xBF\xFE\xC0\xCC\xBA\xEA.wav"; // S사이킥웨이브
constexpr const char* kCloudKill = "effect\\S\xC5\xAC\xB6\xF3\xBF\xEC\xB5\xE5\xC5\xB3.wav";      // S클라우드킬
constexpr const char* kLullaby = "effect\\\xBE\xC8\xBD\xC4\xC0\xC7\xC0\xDA\xC0\xE5\xB0\xA1.wav"; // 안식의자장가
constexpr const char* kThornTrap = "effect\\G\xB0\xA1\xBD\xC3\xB3\xAA\xB9\xAB\xB5\xA3.wav";      // G가시나무덫

// Order inside a row is the order of play. Skill ids must be unique, since the search stops at the
// first match, and rows for 47 or 2417 would never be reached because PlayVisuals handles those
// two earlier.
constexpr SGroundVisual kVisuals[] = {
    {362, {Sound(kBasilica)}},
    {369, {Sound(kGospel)}},
    {541, {AtCell(622, 200)}},
    {736, {Sound(kPsychicWave), OnSource(886), AtCell(922, 150)}},
    {2449, {Sound(kPsychicWave), OnSource(886), AtCell(922, 150)}},
    {739, {OnSource(886), Sound(kCloudKill)}},
    {2450, {OnSource(886), Sound(kCloudKill)}},
    {2301, {Sound("effect\\chaospanic.wav")}},
    {2302, {Sound("effect\\maelstrom.wav")}},
    {2303, {Sound("effect\\bloodylust.wav")}},
    {2317, {OnSource(886), AtCell(366, 210), AtCell(366, 210), AtCell(366, 210), Sound("effect\\LG_OVERBRAND.wav")}},
    {2422, {Sound(kLullaby), Placed(858)}},
    {2446, {Sound(kThornTrap), OnSource(886), AtCell(927, 150)}},
    {2483, {Sound(kThornTrap), AtCell(915, 150)}},
    {2518,
     {OnSource(886), AtCell(886, 300), AtCell(885, 200), AtCell(899, 999), Sound("effect\\SR_RIDEINLIGHTNING.wav")}},
};

// Borrows the mode and the source, so it must not outlive the handler call. The cell is held
// twice: as a world position for effects and as grid numbers for stepping to neighbours.
struct SNotice {
    CGameMode& mode;
    CGameActor* source;
    C3dVector cell;
    int cellX, cellY;
};

// Returns null when there is no source, which lets Invisibility stop on the same test that catches
// a failed launch.
CTesEffect* LaunchOnSource(const SNotice& notice, int effect) {
    return notice.source != nullptr ? notice.source->LaunchEffect(effect, 0.0f, 0.0f, 0.0f, 0.0f) : nullptr;
}

void RunStep(const SNotice& notice, const SStep& step) {
    switch (step.kind) {
    case SStep::Sound: PlaySkillSound(step.sound); break;
    case SStep::OnSource: LaunchOnSource(notice, step.effect); break;
    case SStep::AtCell: notice.mode.LaunchEffectAt(&notice.cell, step.effect, step.lifetime, 0); break;
    case SStep::PlacedOnSource:
        GiveEffectPosition(LaunchOnSource(notice, step.effect), notice.source, notice.cell);
        break;
    case SStep::End: break;
    }
}

// Draws nine arrows, all starting at the source: one that ends where it starts, then one to each
// neighbour of the target cell. For cell 100, 50 the offset 1, -1 ends at 101, 49.
void Arrows(const SNotice& notice) {
    if (notice.source == nullptr) {
        return;
    }
    const C3dVector from = notice.source->m_pos;
    notice.mode.MakeArrowEffect(&from, &from, kArrowValue);
    for (const auto& offset : kArrowOffsets) {
        const C3dVector to = CellGroundPosition(notice.mode, notice.cellX + offset[0], notice.cellY + offset[1]);
        notice.mode.MakeArrowEffect(&from, &to, kArrowValue);
    }
}

// Skill 2417: the effect given the cell position shakes the view and plays its sound.
void Invisibility(const SNotice& notice) {
    // The view shake and the sound depend on this effect, so without a source neither happens.
    CTesEffect* effect = LaunchOnSource(notice, 863);
    if (effect == nullptr) {
        return;
    }
    GiveEffectPosition(effect, notice.source, notice.cell);
    notice.mode.SendMsg(MM_QUAKE_VIEW, 0, 0, 0, 0);
    PlaySkillSound("effect\\invisibility.wav");
}

// A skill with no routine and no table row falls through and shows nothing.
void PlayVisuals(const SNotice& notice, int skillId) {
    if (skillId == kArrowSkill) {
        Arrows(notice);
        return;
    }
    if (skillId == 2417) {
        Invisibility(notice);
        return;
    }
    for (const SGroundVisual& row : kVisuals) {
        if (row.skillId == skillId) {
            for (const SStep& step : row.steps) {
                RunStep(notice, step);
            }
            return;
        }
    }
}

} // namespace

void OnGroundSkill(CGameMode& mode, CPacketReader& packet, int) {
    const int skillId = packet.U16(2);
    const int level = packet.I16(8);
    const int cellX = packet.I16(10);
    const int cellY = packet.I16(12);
    // The record takes the level last, although the packet carries it before the cell. It lives on
    // this stack frame and is passed by address, so it is valid only until SendMsg returns.
    SGroundSkillRecord record{skillId, static_cast<std::int32_t>(packet.U32(14)), cellX, cellY, level};
    CGameActor* source = FindSkillActor(mode, packet.U32(4));
    if (source != nullptr) {
        source->SendMsg(nullptr, AM_GROUND_SKILL, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    }
    // Built even when no source was found, since sounds and cell effects need only the mode and
    // the cell.
    const SNotice notice{mode, source, CellGroundPosition(mode, cellX, cellY), cellX, cellY};
    if (!g_gameState.IsMonsterActor(source)) {
        mode.SendMsg(MM_SKILL_SHOUT, skillId, reinterpret_cast<std::intptr_t>(source), level, 0);
        PlayVisuals(notice, skillId);
        return;
    }
    // For monsters, 712 puts effect 409 on the source and 736 uses its table row. Other monster
    // skills end here with only the record delivered.
    if (skillId == kMonsterOnlySkill) {
        LaunchOnSource(notice, kMonsterOnlyEffect);
    } else if (skillId == kMonsterSharedSkill) {
        PlayVisuals(notice, skillId);
    }
}
