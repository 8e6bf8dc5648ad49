// The render-target window (window id 293): a posed character, drawn into the window's
// texture through the 3D device every frame, with the quads of its particle effect.
#pragma once

#include <list>
#include <memory>

#include "ui/framework/ui_frame_wnd.h"

class CCharacterRender;
class CEffect;
struct CRenderPrim;

class UIRenderTargetWnd : public UIFrameWnd {
public:
    // The particle effect launched around the character.
    static constexpr int kEffectId = 1090;

    UIRenderTargetWnd();
    ~UIRenderTargetWnd() override;

    // Makes and poses the character at the window's size and launches the effect.
    void OnCreate(int width, int height) override;
    // Re-renders every frame; quads an effect delivered for a frame that was not drawn
    // are dropped, so none outlives the renderer's pool.
    void OnProcess() override;
    // Black background, the character's quads, then the effect quads of this frame.
    void OnDraw() override;

    // The effect's call-back: the quad goes to the open render-target window, if any.
    static void OnEffectQuad(CRenderPrim* quad);
    void AddPendingQuad(CRenderPrim* quad) { m_pendingQuads.push_back(quad); }

    CCharacterRender* GetCharacterRender() const { return m_character.get(); }
    const std::list<CRenderPrim*>& GetPendingQuads() const { return m_pendingQuads; }
    const std::list<CEffect*>& GetEffects() const { return m_effects; }

private:
    std::unique_ptr<CCharacterRender> m_character;
    std::list<CRenderPrim*> m_pendingQuads;
    std::list<CEffect*> m_effects; // stopped when the window goes
};
