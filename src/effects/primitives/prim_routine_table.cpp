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
