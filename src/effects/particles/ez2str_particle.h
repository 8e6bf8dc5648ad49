// A particle that plays an effect animation (".str") at the screen point of its
// position: every tick each layer takes its state from (absolute keys) or changes it by
// (delta keys) its current key; every frame each active layer from layer 1 on is drawn
// as one screen quad.
#pragma once

#include <string>

#include "effects/particles/particle.h"
#include "effects/particles/str_layer_state.h"

class CEZeffectRes;
struct CEZeffectKey;

class CEZ2STRParticle : public CParticle {
public:
    // Layers a particle plays; further layers of a file are ignored.
    static constexpr int kMaxLayers = 128;

    CEZ2STRParticle(const C3dVector& pos, int renderFlags);
    ~CEZ2STRParticle() override;

    // CParticle::Reset, then no animation (its lock given back), frame 0, no loop, every cursor at 0; the
    // names stay until the next Load.
    void Reset();
    // Holds the named animation (looked up below the effect folder) and restarts it.
    void Load(const char* name);
    void Load(const std::string& name) { Load(name.c_str()); }
    void Restart();
    // One tick, the screen point moved by (dx, dy, dz). False without an animation or
    // once it has ended (m_life -1 unless it loops).
    bool Advance(float dx, float dy, float dz);
    // Hands one quad per active layer from layer 1 on to m_renderHook.
    void Render(const C3dMatrix& view);

    // Layers the held animation has, at most kMaxLayers.
    int GetLayerCount() const;

    CEZeffectRes* m_res = nullptr;
    const CEZeffectRes* m_anim = nullptr; // the header of the held animation after Restart
    SStrLayerState m_layerState[kMaxLayers] = {};
    int m_finishedLayers = 0;
    int m_endLayers = 0;
    BYTE m_layerActive[kMaxLayers] = {};
    int m_keyCursor[kMaxLayers] = {};
    float m_screenPos[3] = {};
    int m_strFrame = 0;
    BYTE m_loop = 0;
    std::string m_strName;
    std::string m_strDir; // with its trailing separator; empty when the name has none

private:
    void StepLayer(int layer);
    void StepTexture(SStrLayerState& state, const CEZeffectKey& key, int textureCount) const;
    void ReleaseAnimation();

    bool m_locked = false; // this particle holds one lock on m_res
};
