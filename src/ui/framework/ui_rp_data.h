// The root base of every window: the window's own textured quads and the texture it
// is rendered into (render mode 1) or uploaded into (render mode 0).
#pragma once

#include <list>

class CTexture;
struct CRenderPrim;

class UIRPData {
public:
    UIRPData() = default;
    // Deletes the render texture and forgets the quads (they belong to the renderer's pool).
    virtual ~UIRPData();
    UIRPData(const UIRPData&) = delete;
    UIRPData& operator=(const UIRPData&) = delete;

    std::list<CRenderPrim*>& GetQuadList() { return m_quadList; }
    CTexture* GetRenderTexture() const { return m_renderTexture; }

protected:
    std::list<CRenderPrim*> m_quadList;
    CTexture* m_renderTexture = nullptr;
};

// Renders the quads in order into the texture (made at width x height on first use)
// through an off-screen render target; the device's target and states are restored.
// False when the texture or the target cannot be made or the device refuses a step.
bool RenderQuadsToTexture(int width, int height, const std::list<CRenderPrim*>& quads, CTexture** texture);
