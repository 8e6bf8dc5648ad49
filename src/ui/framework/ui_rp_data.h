// The root base of every window: the window's own textured quads and the texture it
// is rendered into (render mode 1) or uploaded into (render mode 0). A render-mode-1
// window also keeps its off-screen render target between renders.
#pragma once

#include <list>

#include "platform/win32/win_types.h"

class CTexture;
class IDirectDrawSurface7;
struct CRenderPrim;

class UIRPData {
public:
    UIRPData() = default;
    // Deletes the render texture, releases the render target and forgets the quads
    // (they belong to the renderer's pool).
    virtual ~UIRPData();
    UIRPData(const UIRPData&) = delete;
    UIRPData& operator=(const UIRPData&) = delete;

    const std::list<CRenderPrim*>& GetQuadList() const { return m_quadList; }
    CTexture* GetRenderTexture() const { return m_renderTexture; }
    IDirectDrawSurface7* GetRenderTarget() const { return m_renderTarget; }

    // An untextured quad from (x, y) to (x + width, y + height).
    void AddColorQuad(int x, int y, int width, int height, DWORD colour);
    // Forgets the quads, then one colour quad over (0, 0, width, height).
    void SetColorBackground(int width, int height, DWORD colour);
    // With `wholePicture` the whole picture of the texture stretched over (x, y, width,
    // height); otherwise the top-left part of the picture one texel per pixel in a quad of
    // width x height (0: the picture's own size). Nothing for a null texture.
    void AddTextureQuad(int x, int y, CTexture* texture, DWORD colour, int width, int height, bool wholePicture);

protected:
    std::list<CRenderPrim*> m_quadList;
    CTexture* m_renderTexture = nullptr;
    IDirectDrawSurface7* m_renderTarget = nullptr;
};

// A picture of a render-mode-1 window: the texture file at (x, y) in a quad of
// width x height (0: the picture's own size).
struct SUITexture {
    int x;
    int y;
    const char* fileName;
    DWORD colour;
    int width;
    int height;
};
void DrawUITexture(UIRPData& window, const SUITexture& picture);

// Renders the quads in order into the texture (made at width x height on first use)
// through an off-screen render target, kept in `target` for the next render and made
// again when its size no longer fits. The device's target and states are restored.
// False when the texture or the target cannot be made or the device refuses a step.
bool RenderQuadsToTexture(int width, int height, const std::list<CRenderPrim*>& quads, CTexture** texture,
                          IDirectDrawSurface7** target);
