#include "effects/primitives/prim_routine_table.h"

#include <array>

#include "effects/primitives/effect_prim.h"

namespace {

constexpr int kNoEntryId = 83;

using Rows = std::array<PrimRoutineRow, CEffectPrim::kPrimIdCount>;

// Process and render routines by member; the rows call through these.
template <bool (CEffectPrim::*Fn)()> bool Process(CEffectPrim& prim) { return (prim.*Fn)(); }
template <void (CEffectPrim::*Fn)(const C3dMatrix&)> void Draw(CEffectPrim& prim, const C3dMatrix& view) {
    (prim.*Fn)(view);
}

constexpr void Set(Rows& rows, int id, PrimProcessFn process, PrimRenderFn render) {
    rows[static_cast<std::size_t>(id)] = PrimRoutineRow{true, process, render};
}

constexpr void AddScreenRows(Rows& rows) {
    Set(rows, 0, Process<&CEffectPrim::ProcessScreenMover>, Draw<&CEffectPrim::RenderScreenQuad>);
    Set(rows, 1, Process<&CEffectPrim::ProcessScreenOrbiter>, Draw<&CEffectPrim::RenderScreenQuad>);
    Set(rows, 2, Process<&CEffectPrim::ProcessScreenMover>, Draw<&CEffectPrim::RenderScreenKite>);
    Set(rows, 3, Process<&CEffectPrim::ProcessScreenWedge>, Draw<&CEffectPrim::RenderScreenWedge>);
    Set(rows, 4, Process<&CEffectPrim::ProcessScreenRing>, Draw<&CEffectPrim::RenderScreenRing>);
    Set(rows, 19, Process<&CEffectPrim::ProcessScreenWedge>, Draw<&CEffectPrim::RenderScreenWedge>);
}

constexpr void AddSpriteRows(Rows& rows) {
    constexpr PrimRenderFn sprites = Draw<&CEffectPrim::RenderSpriteParts>;
    Set(rows, 5, Process<&CEffectPrim::ProcessSpriteMover>, sprites);
    Set(rows, 6, Process<&CEffectPrim::ProcessSpriteBouncer>, sprites);
    Set(rows, 7, Process<&CEffectPrim::ProcessSpriteOrbiter>, sprites);
    Set(rows, 8, Process<&CEffectPrim::ProcessSpriteSpiral>, sprites);
    Set(rows, 21, Process<&CEffectPrim::ProcessSpriteMoverFixed>, sprites);
}

constexpr void AddBoltRows(Rows& rows) {
    Set(rows, 15, Process<&CEffectPrim::ProcessBolt>, Draw<&CEffectPrim::RenderBeamCard>);
    Set(rows, 16, Process<&CEffectPrim::ProcessBolt>, Draw<&CEffectPrim::RenderCrossCards>);
    Set(rows, 22, Process<&CEffectPrim::ProcessBoltFixed>, Draw<&CEffectPrim::RenderScreenCard>);
}

constexpr void AddShapeRows(Rows& rows) {
    Set(rows, 9, Process<&CEffectPrim::ProcessPyramidMover>, Draw<&CEffectPrim::RenderPyramid>);
    Set(rows, 10, Process<&CEffectPrim::ProcessHelixRibbon>, Draw<&CEffectPrim::RenderCornerQuads>);
    Set(rows, 11, Process<&CEffectPrim::ProcessHelixRibbon>, Draw<&CEffectPrim::RenderCornerQuads>);
    Set(rows, 12, Process<&CEffectPrim::ProcessTravellingRing>, Draw<&CEffectPrim::RenderRingParts>);
    Set(rows, 13, Process<&CEffectPrim::ProcessRisingColumn>, Draw<&CEffectPrim::RenderColumn>);
    Set(rows, 14, Process<&CEffectPrim::ProcessSphere>, Draw<&CEffectPrim::RenderSphere>);
    Set(rows, 18, Process<&CEffectPrim::ProcessRisingColumnPlain>, nullptr);
    // Id 20 sinks by the object's own step.
    Set(rows, 20, nullptr, Draw<&CEffectPrim::RenderFallingStreak>);
}

constexpr void AddRingBandRows(Rows& rows) {
    constexpr PrimRenderFn bands = Draw<&CEffectPrim::RenderRingBands>;
    constexpr PrimRenderFn ring10 = Draw<&CEffectPrim::RenderRing10>;
    Set(rows, 23, Process<&CEffectPrim::ProcessRisingRings>, bands);
    Set(rows, 24, Process<&CEffectPrim::ProcessWavingRings>, bands);
    Set(rows, 25, Process<&CEffectPrim::ProcessPulsingRings>, bands);
    Set(rows, 30, Process<&CEffectPrim::ProcessRisingRing>, bands);
    Set(rows, 31, Process<&CEffectPrim::ProcessSpreadRing>, bands);
    Set(rows, 34, Process<&CEffectPrim::ProcessQuadrantBand>, Draw<&CEffectPrim::RenderQuadrantBand>);
    Set(rows, 36, Process<&CEffectPrim::ProcessRisingRingSlow>, ring10);
    Set(rows, 41, Process<&CEffectPrim::ProcessWallRing>, bands);
    Set(rows, 50, Process<&CEffectPrim::ProcessBreathingRing>, bands);
    Set(rows, 57, Process<&CEffectPrim::ProcessSwellRing>, bands);
    Set(rows, 60, Process<&CEffectPrim::ProcessRippleRing>, bands);
    Set(rows, 62, Process<&CEffectPrim::ProcessOpeningArc>, Draw<&CEffectPrim::RenderRaisedRing>);
    Set(rows, 63, Process<&CEffectPrim::ProcessShockRing>, bands);
    Set(rows, 65, Process<&CEffectPrim::ProcessFunnelRing>, bands);
    Set(rows, 110, Process<&CEffectPrim::ProcessRippleRing>, ring10);
}

// Rows start empty; each family of primitives fills its own ids.
constexpr std::array<PrimRoutineRow, CEffectPrim::kPrimIdCount> MakeRows() {
    std::array<PrimRoutineRow, CEffectPrim::kPrimIdCount> rows{};
    for (PrimRoutineRow& row : rows) {
        row = PrimRoutineRow{true, nullptr, nullptr};
    }
    rows[kNoEntryId].hasEntry = false;
    AddScreenRows(rows);
    AddSpriteRows(rows);
    AddBoltRows(rows);
    AddShapeRows(rows);
    AddRingBandRows(rows);
    return rows;
}

constexpr std::array<PrimRoutineRow, CEffectPrim::kPrimIdCount> kRows = MakeRows();

} // namespace

const PrimRoutineRow* FindPrimRoutines(int primId) {
    if (primId < 0 || primId >= CEffectPrim::kPrimIdCount) {
        return nullptr;
    }
    return &kRows[static_cast<std::size_t>(primId)];
}
