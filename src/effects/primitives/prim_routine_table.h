// The process and render routines of the primitive ids, one row per id. A row whose
// routines are not written yet leaves the primitive counting its ticks and drawing
// nothing; id 83 has no row at all (its primitive shows an error).
#pragma once

class CEffectPrim;
class C3dMatrix;

// False ends the primitive at once (its tick is not counted).
using PrimProcessFn = bool (*)(CEffectPrim& prim);
using PrimRenderFn = void (*)(CEffectPrim& prim, const C3dMatrix& view);

struct PrimRoutineRow {
    bool hasEntry;         // false: the id is illegal
    PrimProcessFn process; // null: nothing to do (ids 17 and 20 by design)
    PrimRenderFn render;   // null: draws nothing (ids 17 and 18 by design)
};

// The row of an id; null for an id outside 0..172.
const PrimRoutineRow* FindPrimRoutines(int primId);
