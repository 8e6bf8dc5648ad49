#include "effects/primitives/prim_routine_table.h"

#include <array>

#include "effects/primitives/effect_prim.h"

namespace {

constexpr int kNoEntryId = 83;

// Rows start empty; each family of primitives fills its own ids here.
constexpr std::array<PrimRoutineRow, CEffectPrim::kPrimIdCount> MakeRows() {
    std::array<PrimRoutineRow, CEffectPrim::kPrimIdCount> rows{};
    for (PrimRoutineRow& row : rows) {
        row = PrimRoutineRow{true, nullptr, nullptr};
    }
    rows[kNoEntryId].hasEntry = false;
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
