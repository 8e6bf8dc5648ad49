// The steps effect routines set their primitives up with: the launch at the effect, the
// owner's facing and screen point, textures and sprites, yaw and pitch of the
// primitive's matrix, points ahead of it and the fade-out starts.
#pragma once

#include <initializer_list>

#include "foundation/3d_vector.h"

class CEffectPrim;
class CTexture;
class CTesEffect;

// "이팩트\", the folder of the effect sprites (code page 949).
#define FX_SPRITE_DIR "\xC0\xCC\xC6\xD1\xC6\xAE\\"

namespace fx {

// A primitive of the id launched at the effect (offset 0) and kept as the effect's
// current one; null (nothing to set up) when the launch fails.
CEffectPrim* Launch(CTesEffect& effect, int primId);

// 180 minus the owner's facing (truncated), plus 360 when negative; 180 without owner.
int OwnerFacing(const CTesEffect& effect);
// The owner's place projected by the camera into the effect's screen point.
void OwnerScreenPoint(CTesEffect& effect);

// One draw of the random source modulo n.
int Rand(int n);

// The cached texture of that name (the blank one when it cannot load).
CTexture* Texture(const char* name);
// A texture list of m_frameCount slots with the named texture in slot 0.
void SetTexture(CEffectPrim& prim, const char* name);
// m_frameCount textures, one per name, in order.
void SetTextures(CEffectPrim& prim, std::initializer_list<const char*> names);
// The sprite and action of the base name (".spr", ".act").
void SetSprite(CEffectPrim& prim, const char* base);
// The same with the action loaded first.
void SetActionThenSprite(CEffectPrim& prim, const char* base);

// The primitive's matrix made a turn about y (yaw) or x (pitch) by whole degrees, or
// turned further by one.
void Yaw(CEffectPrim& prim, float degrees);
void Pitch(CEffectPrim& prim, float degrees);
void ThenYaw(CEffectPrim& prim, float degrees);
void ThenPitch(CEffectPrim& prim, float degrees);
// The point (a, b, d) through the primitive's matrix.
C3dVector PointAhead(const CEffectPrim& prim, float a, float b, float d);
inline C3dVector Forward(const CEffectPrim& prim, float d) { return PointAhead(prim, 0.0f, 0.0f, d); }
// a + b and a - b.
inline C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline C3dVector Minus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x - b.x, a.y - b.y, a.z - b.z}; }

// m_fadeOutStart = m_duration - m_duration / divisor.
void FadeFromPart(CEffectPrim& prim, int divisor);
// m_fadeOutStart = m_duration - k.
void FadeFrom(CEffectPrim& prim, int k);

} // namespace fx
