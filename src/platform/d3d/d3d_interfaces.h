// The DirectDraw 7 / Direct3D 7 shaped interfaces the client draws through.
// Objects are reference counted: every pointer handed out carries one reference
// that its receiver gives back with Release.
#pragma once

#include "platform/d3d/d3d_types.h"

// Declared ahead because the interfaces refer to each other: IDirectDraw7 names surfaces, and
// IDirect3D7 names devices and vertex buffers, before those classes are defined.
class IDirectDrawSurface7;
class IDirect3DDevice7;
class IDirect3DVertexBuffer7;

// Holds two corners, not a corner and a size. IDirect3DDevice7::Clear takes an array of these with
// the count passed separately.
struct D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

using LPDDENUMPIXELFORMATCALLBACK = HRESULT (*)(DDPIXELFORMAT* format, void* context);

namespace platform::d3d {

// Has no QueryInterface; among the interfaces here only IDirectDraw7 adds one.
class RefCounted {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Protected, so `delete` through a RefCounted pointer doesn't compile. Holders of a derived
    // interface must likewise use Release, never delete. Being virtual, it lets an implementation
    // destroy itself through a base pointer.
    virtual ~RefCounted() = default;
};

} // namespace platform::d3d

class IDirectDrawClipper : public platform::d3d::RefCounted {
public:
    virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
    virtual HRESULT GetHWnd(HWND* window) = 0;
};

// The starting point for the rest: surfaces and clippers come from it directly, devices and vertex
// buffers through the IDirect3D7 that QueryInterface gives.
class IDirectDraw7 : public platform::d3d::RefCounted {
public:
    // IID_IDirect3D7 gives the Direct3D interface of this object.
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags) = 0;
    virtual HRESULT GetDisplayMode(DDSURFACEDESC2* desc) = 0;
    virtual HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, void* outer) = 0;
    virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) = 0;
    virtual HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;
    virtual HRESULT RestoreAllSurfaces() = 0;
    virtual HRESULT FlipToGDISurface() = 0;
};

class IDirectDrawSurface7 : public platform::d3d::RefCounted {
public:
    // As in DirectDraw, the pixel address and the pitch come back in `desc`. Step from row to row
    // by the pitch, which can exceed the width in bytes, and don't use the address after Unlock.
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Unlock(RECT* rect) = 0;
    // Takes a destination rectangle, so the two areas may differ in size; BltFast takes only a
    // corner and copies at the source's size.
    virtual HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) = 0;
    virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags) = 0;
    // Each successful call needs a ReleaseDC with the same handle.
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) = 0;
    virtual HRESULT GetPixelFormat(DDPIXELFORMAT* format) = 0;
    // The surface returned carries a reference of its own, to be released apart from the surface
    // that was asked.
    virtual HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) = 0;
    virtual HRESULT AddAttachedSurface(IDirectDrawSurface7* surface) = 0;
    virtual HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface) = 0;
    // DDCOLORKEY holds a low and a high colour value; both are the same for a single transparent
    // colour.
    virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
    virtual HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
    virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
    // Surfaces are never lost: IsLost and Restore always succeed.
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Restore() = 0;
};

class IDirect3D7 : public platform::d3d::RefCounted {
public:
    // The render target has to exist first, so a surface is created before the device that draws
    // into it.
    virtual HRESULT CreateDevice(REFCLSID deviceGuid, IDirectDrawSurface7* renderTarget, IDirect3DDevice7** device) = 0;
    // The callback gets one format at a time, with `context` passed through; its return value
    // decides whether the listing goes on.
    virtual HRESULT EnumZBufferFormats(REFCLSID deviceGuid, LPDDENUMPIXELFORMATCALLBACK callback, void* context) = 0;
    virtual HRESULT CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, IDirect3DVertexBuffer7** buffer, DWORD flags) = 0;
    virtual HRESULT EvictManagedTextures() = 0;
};

class IDirect3DVertexBuffer7 : public platform::d3d::RefCounted {
public:
    // The vertices are reached through `data`, which holds until Unlock.
    virtual HRESULT Lock(DWORD flags, void** data, DWORD* size) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetVertexBufferDesc(D3DVERTEXBUFFERDESC* desc) = 0;
};

// Keeps drawing state between calls: textures, render states, stage states and the viewport apply
// to later draws until they are changed, so they must be set before the draw that needs them.
class IDirect3DDevice7 : public platform::d3d::RefCounted {
public:
    virtual HRESULT GetCaps(D3DDEVICEDESC7* desc) = 0;
    virtual HRESULT EnumTextureFormats(LPDDENUMPIXELFORMATCALLBACK callback, void* context) = 0;
    virtual HRESULT GetDirect3D(IDirect3D7** direct3d) = 0;
    // Opens the bracket that EndScene closes; draw calls belong between the two.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) = 0;
    virtual HRESULT GetRenderTarget(IDirectDrawSurface7** surface) = 0;
    // `flags` selects which of colour, depth and stencil are cleared; the values for the others
    // have no effect.
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, DWORD color, float z, DWORD stencil) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT7* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT7* viewport) = 0;
    // Transforms, lights and their enables are stored and handed back; pre-transformed
    // vertices do not use them.
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT7* light) = 0;
    virtual HRESULT GetLight(DWORD index, D3DLIGHT7* light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT SetRenderState(DWORD state, DWORD value) = 0;
    virtual HRESULT GetRenderState(DWORD state, DWORD* value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) = 0;
    // Hands out a reference, so a caller that only looks at the texture must still release it.
    virtual HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, DWORD state, DWORD value) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, DWORD state, DWORD* value) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                                  DWORD flags) = 0;
    // Indices are 16 bits wide, so one call can address vertices 0 to 65535 at most.
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                                         const WORD* indices, DWORD indexCount, DWORD flags) = 0;
    // Has no `fvf` argument: the vertex layout belongs to the buffer, from the description given
    // to CreateVertexBuffer.
    virtual HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD startVertex,
                                    DWORD vertexCount, DWORD flags) = 0;
};

// Creates the DirectDraw object of a display driver. A null or all-zero driver
// identifier means the primary display. Only IID_IDirectDraw7 is offered.
HRESULT DirectDrawCreateEx(const GUID* driver, void** directDraw, REFIID iid, void* outer);
