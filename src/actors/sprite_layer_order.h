// The drawing order of a player character's sprite layers: which layer each of the eight
// passes (7 down to 0) draws, from the character's layer-priority table (".imf").
#pragma once

class CImfRes;

// The layer drawn in pass 0-7 for a direction (0-7), action and frame. Two passes of each
// direction are decided by the table: they give -1 without a table or without a layer at
// that priority. Facing away (directions 2 to 5): pass 7 gives 7, passes 6 and 5 the
// table's layers at priorities 1 and 0, the others 6 - pass. Facing the viewer: passes 7
// and 6 the table's layers at priorities 1 and 0, the others 7 - pass.
int GetSpriteLayerForPass(const CImfRes* table, int pass, int direction, int action, int frame);
