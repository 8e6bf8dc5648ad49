/*
 * Lets Lua scripts change the values of placed effects. Each setter reads an index and a code from
 * its arguments, finds the effect through the manager's type index, and lets the code choose which
 * value the remaining arguments go to. An effect that is not found is ignored without a script
 * error, while an argument of the wrong type raises one. InstallEffectScriptLinks puts the setters
 * into the Lua host's link table, and RemoveEffectScriptLinks takes them out again.
 */
#include "effects/particles/effect_script_functions.h"

#include <lua.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "effects/particles/effect_mgr.h"
#include "effects/particles/emitter_effect.h"
#include "effects/particles/evils_paw_effect.h"
#include "foundation/lua_host_functions.h"
#include "foundation/lua_host_links.h"

namespace {

// Colour values from scripts are held to at most this (there is no lower limit).
constexpr int kMaxColorValue = 255;

// Nothing below may hold an object with a destructor while a check can raise: the
// script error leaves the function without unwinding.
int CheckInt(lua_State* state, int index) { return LuaNumberToInt(luaL_checknumber(state, index)); }

float CheckFloat(lua_State* state, int index) { return ScriptNumberToFloat(luaL_checknumber(state, index)); }

// Reads three arguments in a row. The vector is returned only after all three pass, so a script
// error on the last leaves the caller's field as it was.
C3dVector CheckVector(lua_State* state, int first) {
    C3dVector v;
    v.x = CheckFloat(state, first);
    v.y = CheckFloat(state, first + 1);
    v.z = CheckFloat(state, first + 2);
    return v;
}

// Both values are checked before either is stored.
void CheckPair(lua_State* state, int first, float& low, float& high) {
    const float a = CheckFloat(state, first);
    const float b = CheckFloat(state, first + 1);
    low = a;
    high = b;
}

CEffect* FindEffect(int type, int index) {
    const CEffectMgr* manager = CEffectMgr::GetInstance();
    // A negative index finds nothing.
    return manager != nullptr ? manager->GetTypedEffect(type, static_cast<unsigned>(index)) : nullptr;
}

void SetEmitterTexture(lua_State* state, CEmitterEffect& emitter, int index) {
    // Only text or a number gives a name; anything else changes nothing.
    if (!lua_isstring(state, index)) {
        return;
    }
    std::size_t length = 0;
    // Lua turns a number argument into text here. The length is passed on so that a name with a
    // zero byte inside is not cut short.
    const char* text = lua_tolstring(state, index, &length);
    emitter.SetParticleTexture(std::string(text, length));
}

// The emitter's numbered values, starting at argument `first`.
void ApplyEmitterCode(lua_State* state, CEmitterEffect& emitter, int code, int first) {
    // Code 0 takes no value and code 6 takes four; codes not listed here are ignored.
    switch (code) {
    case 0: emitter.UpdateEmitters(); break;
    case 1: emitter.m_velocityMin = CheckVector(state, first); break;
    case 2: emitter.m_velocityMax = CheckVector(state, first); break;
    case 3: emitter.m_accel = CheckVector(state, first); break;
    case 4: emitter.m_pos = CheckVector(state, first); break;
    case 5: emitter.m_spread = CheckVector(state, first); break;
    case 6: {
        // All four channels are checked before SetColor runs, so a bad one changes nothing. A
        // value of 300 becomes 255, while -5 is passed on as it is.
        const int red = std::min(CheckInt(state, first), kMaxColorValue);
        const int green = std::min(CheckInt(state, first + 1), kMaxColorValue);
        const int blue = std::min(CheckInt(state, first + 2), kMaxColorValue);
        const int alpha = std::min(CheckInt(state, first + 3), kMaxColorValue);
        emitter.SetColor(red, green, blue, alpha);
        break;
    }
    case 7: CheckPair(state, first, emitter.m_rateMin, emitter.m_rateMax); break;
    case 8: CheckPair(state, first, emitter.m_sizeMin, emitter.m_sizeMax); break;
    case 9: CheckPair(state, first, emitter.m_lifeMin, emitter.m_lifeMax); break;
    case 10: SetEmitterTexture(state, emitter, first); break;
    case 11: emitter.SetSpeed(CheckFloat(state, first)); break;
    case 12: emitter.m_srcBlend = CheckInt(state, first); break;
    case 13: emitter.m_destBlend = CheckInt(state, first); break;
    case 14: emitter.SetParticleCount(CheckInt(state, first)); break;
    case 43: emitter.m_useDepth = CheckInt(state, first) != 0 ? 1 : 0; break;
    default: break;
    }
}

int SetTypedEmitterInfo(lua_State* state, int type) {
    // Index and code are checked before the lookup, so a wrong argument raises an error even when
    // no effect would be found.
    const int index = CheckInt(state, 1);
    const int code = CheckInt(state, 2);
    if (auto* emitter = dynamic_cast<CEmitterEffect*>(FindEffect(type, index))) {
        ApplyEmitterCode(state, *emitter, code, 3);
    }
    return 0;
}

// The parameter words of the magic floor and the other indexed effects.
void ApplyWordCode(lua_State* state, CEffect& effect, int code, int first) {
    // The value is checked only for codes 16 to 42; code 0 needs no further argument.
    if (code == 0) {
        effect.UpdateEmitters();
    } else if (code >= 16 && code <= 42) {
        effect.SetInfo(code, luaL_checknumber(state, first));
    }
}

} // namespace

int SetEmitterInfo(lua_State* state) { return SetTypedEmitterInfo(state, 974); }

int SetAnimatedEmitterInfo(lua_State* state) { return SetTypedEmitterInfo(state, 1073); }

int SetEvilsPawInfo(lua_State* state) {
    const int index = CheckInt(state, 1);
    const int code = CheckInt(state, 2);
    auto* paw = dynamic_cast<CEvilsPawEffect*>(FindEffect(1039, index));
    if (paw == nullptr) {
        return 0;
    }
    // The size and the delay go through a 32-bit float before they are cut to whole numbers.
    if (code == 0) {
        paw->UpdateEmitters();
    } else if (code == 8) {
        // The detour through float shows in large values: 16777217 becomes 16777216.
        paw->m_quadSize = LuaNumberToInt(CheckFloat(state, 3));
    } else if (code == 11) {
        paw->m_flipDelay = LuaNumberToInt(CheckFloat(state, 3));
    } else if (code == 44) {
        paw->m_quadOffset = CheckVector(state, 3);
    }
    return 0;
}

int SetMagicFloorInfo(lua_State* state) {
    const int index = CheckInt(state, 1);
    const int code = CheckInt(state, 2);
    if (CEffect* effect = FindEffect(1025, index)) {
        ApplyWordCode(state, *effect, code, 3);
    }
    return 0;
}

int SetOtherEffectInfo(lua_State* state) {
    // The type comes first here, which moves the value to argument 4. Types outside the manager's
    // index find nothing.
    const int type = CheckInt(state, 1);
    const int index = CheckInt(state, 2);
    const int code = CheckInt(state, 3);
    if (CEffect* effect = FindEffect(type, index)) {
        ApplyWordCode(state, *effect, code, 4);
    }
    return 0;
}

float ScriptNumberToFloat(double value) {
    // Converting a double beyond the float range is undefined in C++, so 1e39 becomes infinity
    // here instead. NaN fails both comparisons and stays NaN through the cast.
    if (value > FLT_MAX) {
        return INFINITY;
    }
    if (value < -FLT_MAX) {
        return -INFINITY;
    }
    return static_cast<float>(value);
}

void InstallEffectScriptLinks() {
    // Changing a copy of the current links and storing it back keeps the entries not named here.
    LuaHostLinks links = GetLuaHostLinks();
    links.setEmitterInfo = SetEmitterInfo;
    links.setMagicFloorInfo = SetMagicFloorInfo;
    links.setEvilsPawInfo = SetEvilsPawInfo;
    links.setOtherEffectInfo = SetOtherEffectInfo;
    links.setAnimatedEmitterInfo = SetAnimatedEmitterInfo;
    SetLuaHostLinks(links);
}

void RemoveEffectScriptLinks() {
    // Only the five entries set by InstallEffectScriptLinks are cleared; other links stay.
    LuaHostLinks links = GetLuaHostLinks();
    links.setEmitterInfo = nullptr;
    links.setMagicFloorInfo = nullptr;
    links.setEvilsPawInfo = nullptr;
    links.setOtherEffectInfo = nullptr;
    links.setAnimatedEmitterInfo = nullptr;
    SetLuaHostLinks(links);
}
