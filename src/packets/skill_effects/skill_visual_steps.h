// The skill visuals that the skill effect notice plays once its common steps are done: a
// table of step lists (skill_visual_table.cpp) run by one step runner, and the few skills
// whose visuals depend on conditions or computed positions (composite_skill_visuals.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "actors/game_object.h"

class CGameActor;
class CGameMode;

namespace skillvisuals {

// The actors a step names: the source, the target, the world's player and the ground skill
// object of the target id.
enum EVisualActor : std::uint8_t { kNone = 0, kS = 1, kT = 2, kP = 4, kG = 8 };
constexpr EVisualActor S = kS;
constexpr EVisualActor T = kT;
constexpr EVisualActor P = kP;
constexpr EVisualActor G = kG;

enum class EVisualOp : std::uint8_t {
    Launch,     // skill effect on the actor
    Relaunch,   // one removal, then a launch
    Clear,      // every attached effect of the id removed
    Wave,       // a sound at the listener, at an actor's offset or at a point
    Particle,   // a particle effect at the actor's position
    Quake,      // the game mode shakes the view
    Number,     // a number above the actor
    Motion,     // a special motion of the actor
    FrameTicks, // the ticks per frame of the special motion
    Between,    // an effect from the source to the target
    Tell,       // an actor message with one argument
};

// Where a launched skill effect is pointed once it was made.
enum class EVisualAim : std::uint8_t { None, Actor, ActorId, Point, LevelMsg };

// Which number of the notice a step uses.
enum class EVisualAmount : std::uint8_t { Fixed, Level, Value };

struct SVisualStep {
    EVisualOp op = EVisualOp::Launch;
    std::uint8_t actor = kNone;
    EVisualAim aim = EVisualAim::None;
    std::uint8_t other = kNone; // the actor an aimed launch or a positioned wave uses
    EVisualAmount amount = EVisualAmount::Fixed;
    bool ifAbsent = false; // launch only when the actor does not carry the id
    bool owned = false;    // particle owned by the actor
    int id = 0;            // effect id (plus the level for EVisualAmount::Level), message
    std::int64_t arg = 0;  // number colour, message argument, fixed parameter
    const char* wave = nullptr;
    std::array<int, 8> n{}; // motion numbers, a point, the three values of message 44
};

struct SVisualRow {
    int first;
    int last;
    std::uint8_t needs; // actors that must exist for the row to do anything
    std::span<const SVisualStep> steps;
};

// Skills whose one step is one skill effect on the source (or on the target).
struct SSingleEffectRow {
    int first;
    int last;
    int effectId;
};

template <std::size_t N> constexpr std::span<const SVisualStep> Steps(const SVisualStep (&steps)[N]) {
    return std::span<const SVisualStep>(steps, N);
}

// The step notation of the table.
// clang-format off
constexpr SVisualStep Fx(EVisualActor a, int id) { return {EVisualOp::Launch, a, EVisualAim::None, kNone, EVisualAmount::Fixed, false, false, id}; }
constexpr SVisualStep FxPlusLevel(EVisualActor a, int base) { return {EVisualOp::Launch, a, EVisualAim::None, kNone, EVisualAmount::Level, false, false, base}; }
constexpr SVisualStep FxIfAbsent(EVisualActor a, int id) { return {EVisualOp::Launch, a, EVisualAim::None, kNone, EVisualAmount::Fixed, true, false, id}; }
constexpr SVisualStep FxTo(EVisualActor a, int id, EVisualActor to) { return {EVisualOp::Launch, a, EVisualAim::Actor, to, EVisualAmount::Fixed, false, false, id}; }
constexpr SVisualStep FxToId(EVisualActor a, int id, EVisualActor to) { return {EVisualOp::Launch, a, EVisualAim::ActorId, to, EVisualAmount::Fixed, false, false, id}; }
constexpr SVisualStep FxIfAbsentToPoint(EVisualActor a, int id, int x, int y, int z) { return {EVisualOp::Launch, a, EVisualAim::Point, kNone, EVisualAmount::Fixed, true, false, id, 0, nullptr, {x, y, z}}; }
constexpr SVisualStep FxLevelMsg(EVisualActor a, int id, int x, int y, int z) { return {EVisualOp::Launch, a, EVisualAim::LevelMsg, kNone, EVisualAmount::Fixed, false, false, id, 0, nullptr, {x, y, z}}; }
constexpr SVisualStep Relaunch(EVisualActor a, int id) { return {EVisualOp::Relaunch, a, EVisualAim::None, kNone, EVisualAmount::Fixed, false, false, id}; }
constexpr SVisualStep Clear(EVisualActor a, int id) { return {EVisualOp::Clear, a, EVisualAim::None, kNone, EVisualAmount::Fixed, false, false, id}; }
constexpr SVisualStep ClearPlusLevel(EVisualActor a, int base) { return {EVisualOp::Clear, a, EVisualAim::None, kNone, EVisualAmount::Level, false, false, base}; }
constexpr SVisualStep Wave(const char* name) { return {EVisualOp::Wave, kNone, EVisualAim::None, kNone, EVisualAmount::Fixed, false, false, 0, 0, name}; }
constexpr SVisualStep WaveAt(EVisualActor at, const char* name) { return {EVisualOp::Wave, kNone, EVisualAim::Actor, at, EVisualAmount::Fixed, false, false, 0, 0, name}; }
constexpr SVisualStep WaveAtPoint(int x, int y, int z, const char* name) { return {EVisualOp::Wave, kNone, EVisualAim::Point, kNone, EVisualAmount::Fixed, false, false, 0, 0, name, {x, y, z}}; }
constexpr SVisualStep Particle(int type, EVisualActor at) { return {EVisualOp::Particle, at, EVisualAim::None, kNone, EVisualAmount::Fixed, false, false, type}; }
constexpr SVisualStep ParticleOwned(int type, EVisualActor at) { return {EVisualOp::Particle, at, EVisualAim::None, kNone, EVisualAmount::Fixed, false, true, type}; }
constexpr SVisualStep ParticleForValue(int type, EVisualActor at) { return {EVisualOp::Particle, at, EVisualAim::None, kNone, EVisualAmount::Value, false, false, type}; }
constexpr SVisualStep Quake() { return {EVisualOp::Quake}; }
constexpr SVisualStep NumberLevel(EVisualActor a, std::int64_t colour) { return {EVisualOp::Number, a, EVisualAim::None, kNone, EVisualAmount::Level, false, false, 0, colour}; }
constexpr SVisualStep NumberValue(EVisualActor a, std::int64_t colour) { return {EVisualOp::Number, a, EVisualAim::None, kNone, EVisualAmount::Value, false, false, 0, colour}; }
constexpr SVisualStep Motion(EVisualActor a, int act, int first, int last, int endAct, int endFrame, int timed, int ms, int loop) {
    return {EVisualOp::Motion, a, EVisualAim::None, kNone, EVisualAmount::Fixed, false, false, 0, 0, nullptr, {act, first, last, endAct, endFrame, timed, ms, loop}};
}
constexpr SVisualStep FrameTicks(EVisualActor a, int ticks) { return {EVisualOp::FrameTicks, a, EVisualAim::None, kNone, EVisualAmount::Fixed, false, false, ticks}; }
constexpr SVisualStep Between(int id, int parameter) { return {EVisualOp::Between, kS, EVisualAim::None, kT, EVisualAmount::Fixed, false, false, id, parameter}; }
constexpr SVisualStep BetweenLevel(int id) { return {EVisualOp::Between, kS, EVisualAim::None, kT, EVisualAmount::Level, false, false, id}; }
constexpr SVisualStep Tell(EVisualActor a, int message, int argument) { return {EVisualOp::Tell, a, EVisualAim::None, kNone, EVisualAmount::Fixed, false, false, message, argument}; }
// clang-format on

std::span<const SVisualRow> GetVisualRows();
std::span<const SSingleEffectRow> GetSourceOnlyRows();
std::span<const SSingleEffectRow> GetTargetOnlyRows();

// What one skill effect notice has worked out for its visuals.
struct SVisualContext {
    CGameMode* mode = nullptr;
    int skillId = 0;
    int value = 0;
    int level = 1;
    std::uint32_t sourceId = 0;
    std::uint32_t targetId = 0;
    CGameActor* source = nullptr;
    CGameActor* target = nullptr;
    CGameActor* player = nullptr;
    CGameActor* ground = nullptr; // the ground skill object of the target id
};

// The row of a skill id; null when the table has none (single-effect skills come back as
// a row of one step).
const SVisualRow* FindVisualRow(int skillId);
// Runs the row's steps: nothing when an actor of the needs column is missing; a step whose
// actor is missing is skipped alone.
void RunVisualRow(const SVisualRow& row, const SVisualContext& context);
// Runs one step.
void RunVisualStep(const SVisualStep& step, const SVisualContext& context);

// The skills whose visuals are code; false for any other id.
bool PlayCompositeVisuals(const SVisualContext& context);
// The random source of the ring of skills 720 and 2204 (null: the C run time's rand).
void SetRingRandomSource(int (*source)());

} // namespace skillvisuals
