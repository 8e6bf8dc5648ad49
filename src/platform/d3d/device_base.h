// What both devices share: the stored render and texture-stage states with their
// Direct3D defaults, bound textures, render target, viewport, transforms, lights,
// caps and the checks of every call. The OpenGL device draws; the recording device logs.
#pragma once

#include <atomic>
#include <map>

#include "platform/d3d/d3d_interfaces.h"
#include "platform/d3d/d3d_layer.h"

namespace platform::d3d {

class DirectDrawObject;
class Surface;

// Base of the devices: it implements the whole interface, and a derived class supplies at least
// DoClear and DoDraw. Lifetime is by reference count, starting at 1 for the creator.
class DeviceBase : public IDirect3DDevice7 {
public:
    DeviceBase(DirectDrawObject* owner, Surface* target, const GUID& guid);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCaps(D3DDEVICEDESC7* desc) override;
    HRESULT EnumTextureFormats(LPDDENUMPIXELFORMATCALLBACK callback, void* context) override;
    HRESULT GetDirect3D(IDirect3D7** direct3d) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) override;
    HRESULT GetRenderTarget(IDirectDrawSurface7** surface) override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, DWORD color, float z, DWORD stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT7* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT7* viewport) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT7* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT7* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetRenderState(DWORD state, DWORD value) override;
    HRESULT GetRenderState(DWORD state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) override;
    HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) override;
    HRESULT SetTextureStageState(DWORD stage, DWORD state, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, DWORD state, DWORD* value) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                          DWORD flags) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                                 const WORD* indices, DWORD indexCount, DWORD flags) override;
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD startVertex, DWORD vertexCount,
                            DWORD flags) override;

    // A surface is about to be read or written outside the device.
    virtual void OnSurfaceAccess(Surface* surface) { (void)surface; }
    // Null means that the device keeps no log, and Draw then skips copying vertices and indices
    // into the record.
    virtual const std::vector<RecordedCall>* Calls() const { return nullptr; }
    virtual void ClearCalls() {}
    DeviceStats Stats() const { return m_stats; }

    // The description a device of this layer reports before any override.
    static D3DDEVICEDESC7 DefaultCaps(DWORD maxTextureSize);

protected:
    // Protected, so that a device is destroyed through Release and not by a direct delete from
    // outside.
    ~DeviceBase() override;

    // Hooks of the two devices.
    virtual void Record(RecordedCall call) { (void)call; }
    // Called while the old state is still in place, so a device that batches draws can issue them
    // here. Render states, stage states and the viewport trigger it only on a real change;
    // SetRenderTarget, Clear and EndScene trigger it every time.
    virtual void BeforeStateChange() {}
    virtual void BeforeTextureChange(DWORD stage) {
        (void)stage;
        // An override that skips this call must itself deal with draws that still need the old
        // texture.
        BeforeStateChange();
    }
    // Called after BeforeStateChange. With a count above 0 rects is not null; with 0 it may be.
    virtual HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, DWORD color, float z, DWORD stencil) = 0;
    // Arguments are already checked: a scene is open and every index is below vertexCount. For
    // draws without indices, indices is null and indexCount 0. The arrays are only borrowed, so a
    // device that defers the draw must copy them.
    virtual HRESULT DoDraw(D3DPRIMITIVETYPE type, DWORD fvf, const std::uint8_t* vertices, DWORD vertexCount,
                           const WORD* indices, DWORD indexCount) = 0;
    virtual DWORD MaxTextureSize() const { return 2048; }

    // Neither this nor the accessors below check their indices; pass only values below the array
    // sizes.
    DWORD State(DWORD state) const { return m_renderStates[state]; }
    DWORD StageState(DWORD stage, DWORD state) const { return m_stageStates[stage][state]; }
    Surface* Target() const { return m_target; }
    // Adds no reference, and is null when nothing is bound to the stage.
    Surface* BoundTexture(DWORD stage) const { return m_textures[stage]; }
    const D3DVIEWPORT7& Viewport() const { return m_viewport; }
    DirectDrawObject* Owner() const { return m_owner; }

    // Draw increments drawCalls; derived devices can reach the rest directly, and Stats hands out
    // a copy.
    DeviceStats m_stats;

private:
    HRESULT Draw(RecordedCall::Kind kind, D3DPRIMITIVETYPE type, DWORD fvf, const std::uint8_t* vertices,
                 DWORD vertexCount, const WORD* indices, DWORD indexCount);

    DirectDrawObject* m_owner;
    std::atomic<ULONG> m_refs{1};
    GUID m_guid;
    // Holds one reference and is never null, as SetRenderTarget refuses null.
    Surface* m_target;
    Surface* m_textures[D3DTEXTURESTAGES] = {};
    DWORD m_renderStates[D3DRENDERSTATE_COUNT] = {};
    DWORD m_stageStates[D3DTEXTURESTAGES][D3DTSS_COUNT] = {};
    D3DVIEWPORT7 m_viewport = {};
    // Indexed directly by transform type, 1 to 3, so slot 0 is never reached through SetTransform
    // or GetTransform.
    D3DMATRIX m_transforms[4] = {};
    std::map<DWORD, D3DLIGHT7> m_lights;
    // Kept apart from m_lights, because a light can be enabled without being defined.
    std::map<DWORD, BOOL> m_lightEnables;
    bool m_inScene = false;
};

} // namespace platform::d3d
