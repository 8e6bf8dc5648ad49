// The script functions that tune the effects the manager runs (placed emitters, animated
// emitters, evil's paws, magic floors and the other indexed effects), one numbered value
// at a time. Each finds its effect by type and index among the manager's indexed effects
// and does nothing when there is none; numbers arrive as Lua numbers and are checked as
// such (a wrong type is a script error).
#pragma once

struct lua_State;

// A script number as a float: beyond the float range it becomes an infinity (NaN stays).
float ScriptNumberToFloat(double value);

// SetEmitterInfo(index, code, values...): type 974.
int SetEmitterInfo(lua_State* state);
// SetAnimatedEmitterInfo(index, code, values...): type 1073, the emitter's codes.
int SetAnimatedEmitterInfo(lua_State* state);
// SetEvilsPawInfo(index, code, values...): type 1039.
int SetEvilsPawInfo(lua_State* state);
// SetMagicFloorInfo(index, code, value): type 1025, the parameter words.
int SetMagicFloorInfo(lua_State* state);
// SetOtherEffectInfo(type, index, code, value): any indexed type, the parameter words.
int SetOtherEffectInfo(lua_State* state);

// Puts the five functions into the script host's links, so that the host registers them
// whenever it opens a state; the removal takes them out again.
void InstallEffectScriptLinks();
void RemoveEffectScriptLinks();
