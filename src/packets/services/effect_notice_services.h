// The sound manager, the particle-effect manager and the skill-effect messages as the skill
// effect and actor effect notices use them.
#pragma once

#include <cstdint>

#include "foundation/3d_vector.h"
#include "platform/win32/win_types.h"

class CEffect;
class CTesEffect;

// A handler sound: CSoundMgr::PlayWave at the position relative to the listener, far
// distance 250, near distance 40, volume factor 1.0. An empty or null name plays nothing.
void PlayNoticeSound(const char* name, float x, float y, float z);
// Tests watch every handler sound through this (null: none).
using NoticeSoundObserver = void (*)(const char* name, float x, float y, float z);
void SetNoticeSoundObserver(NoticeSoundObserver observer);

// Whether the particle-effect manager has an allocator for the type.
bool IsParticleType(int type);
// CEffectMgr::LaunchEffect; null without a manager or when it made nothing.
CEffect* LaunchParticle(int ownerId, int type, const C3dVector& position, int parameter, int duration);

// A sphere count on a running particle effect (0x1D0): a coin effect takes it as its coin
// count and is initialised again; other effects store it and are initialised again.
void RestartParticleWithCount(CEffect& effect, int count);
// A warning plane of an area mark at a world position, and the mark's end time.
void AddParticleWarningPlane(CEffect& effect, const C3dVector& position);
void SetParticleEndTime(CEffect& effect, DWORD endTime);
// The smoke emitter of effect 1021: an emitter (type 974) at the position, owned by no
// actor, set up as rising smoke that ends after 1250 frames; null when the manager made
// nothing.
CEffect* LaunchSmokeEmitter(const C3dVector& position);

// Effect message 14 with a point (and no step vector).
void PointEffectAt(CTesEffect* effect, const C3dVector& point);
// Effect message 44 with three values.
void SendEffectLevel(CTesEffect* effect, std::int64_t a, std::int64_t b, std::int64_t c);
