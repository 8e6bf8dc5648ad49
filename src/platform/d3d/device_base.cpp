/*
 * Validates and stores the state of a Direct3D 7 device and leaves the actual drawing and clearing
 * to a derived class. Setters check their arguments, hand a RecordedCall to Record and then store
 * the value; those for render states, stage states, textures, viewport and target first call a
 * hook while the old value is still in place. The three draw entry points meet in Draw, which
 * needs an open scene and ends in DoDraw, while Clear ends in DoClear. A call refused by its
 * checks leaves no record and changes nothing. The device holds one reference each on its owner,
 * its target and every bound texture.
 */
#include "platform/d3d/device_base.h"

#include <cstring>

#include "platform/d3d/dd_object.h"
#include "platform/d3d/dd_surface.h"
#include "platform/d3d/layer_settings.h"
#include "platform/d3d/pixel_layout.h"
#include "platform/d3d/vertex_buffer.h"

namespace platform::d3d {

namespace {

// Feeds dwTextureOpCaps in DefaultCaps and nothing else: SetTextureStageState stores an operation
// without looking it up here.
constexpr DWORD kSupportedOps[] = {
    D3DTOP_DISABLE,           D3DTOP_SELECTARG1,
    D3DTOP_SELECTARG2,        D3DTOP_MODULATE,
    D3DTOP_MODULATE2X,        D3DTOP_ADD,
    D3DTOP_ADDSIGNED,         D3DTOP_BLENDDIFFUSEALPHA,
    D3DTOP_BLENDTEXTUREALPHA, D3DTOP_MODULATEALPHA_ADDCOLOR,
};

// The texture formats the device offers, in this order.
constexpr PixelLayout kTextureFormats[] = {PixelLayout::A1R5G5B5, PixelLayout::A4R4G4B4, PixelLayout::R5G6B5,
                                           PixelLayout::A8R8G8B8};

// Parameters that are not given are logged as 0. Object pointers, vertices and indices have no
// parameter here, so the callers fill them in afterwards.
RecordedCall MakeCall(RecordedCall::Kind kind, DWORD a = 0, DWORD b = 0, DWORD c = 0, DWORD d = 0) {
    RecordedCall call;
    call.kind = kind;
    call.a = a;
    call.b = b;
    call.c = c;
    call.d = d;
    return call;
}

// Render states and call records hold DWORDs, so a float travels as its bit pattern: 1.0f becomes
// 0x3F800000, not 1. memcpy does this without breaking the aliasing rules.
DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

} // namespace

D3DDEVICEDESC7 DeviceBase::DefaultCaps(DWORD maxTextureSize) {
    D3DDEVICEDESC7 desc = {};
    desc.dwDevCaps = D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_HWRASTERIZATION;
    // A reference into desc, so the writes below fill the triangle caps in place.
    D3DPRIMCAPS& tri = desc.dpcTriCaps;
    tri.dwRasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX;
    tri.dwZCmpCaps = 0xFF;
    tri.dwAlphaCmpCaps = 0xFF;
    tri.dwSrcBlendCaps = 0x1FFF;
    tri.dwDestBlendCaps = 0x1FFF;
    tri.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR | D3DPTFILTERCAPS_MIPNEAREST |
                              D3DPTFILTERCAPS_MIPLINEAR | D3DPTFILTERCAPS_LINEARMIPNEAREST |
                              D3DPTFILTERCAPS_LINEARMIPLINEAR;
    tri.dwTextureAddressCaps = 0xF;
    // Copies the finished triangle caps, so a cap added to tri after this line would be missing
    // for lines.
    desc.dpcLineCaps = tri;
    desc.dwDeviceRenderBitDepth = DDBD_16 | DDBD_32;
    desc.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    desc.dwMinTextureWidth = 1;
    desc.dwMinTextureHeight = 1;
    desc.dwMaxTextureWidth = maxTextureSize;
    desc.dwMaxTextureHeight = maxTextureSize;
    desc.dwMaxTextureAspectRatio = 0;
    desc.dvGuardBandLeft = -4096.0f;
    desc.dvGuardBandTop = -4096.0f;
    desc.dvGuardBandRight = 4096.0f;
    desc.dvGuardBandBottom = 4096.0f;
    for (DWORD op : kSupportedOps) {
        // The caps bit of an operation is its enum value less one: D3DTOP_DISABLE is 1 and sets
        // bit 0, D3DTOP_MODULATE is 4 and sets bit 3, that is 0x8.
        desc.dwTextureOpCaps |= 1u << (op - 1);
    }
    desc.wMaxTextureBlendStages = 2;
    desc.wMaxSimultaneousTextures = 2;
    desc.dwMaxActiveLights = 8;
    desc.deviceGUID = IID_IDirect3DHALDevice;
    return desc;
}

// Both pointers are used at once and must not be null. A z-buffer has to be attached to the target
// beforehand if depth testing is to start enabled, because ZENABLE is derived from it here and not
// again later.
DeviceBase::DeviceBase(DirectDrawObject* owner, Surface* target, const GUID& guid)
    : m_owner(owner), m_guid(guid), m_target(target) {
    m_owner->AddRef();
    m_target->AddRef();
    // The derived part of the device is not constructed yet, so a virtual call made during
    // registration would not reach its overrides.
    m_owner->RegisterDevice(this);

    // States not listed here keep the 0 from the member initialiser.
    m_renderStates[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = TRUE;
    m_renderStates[D3DRENDERSTATE_ZENABLE] = target->ZBuffer() != nullptr ? D3DZB_TRUE : D3DZB_FALSE;
    m_renderStates[D3DRENDERSTATE_FILLMODE] = 3;
    m_renderStates[D3DRENDERSTATE_SHADEMODE] = 2;
    m_renderStates[D3DRENDERSTATE_ZWRITEENABLE] = TRUE;
    m_renderStates[D3DRENDERSTATE_LASTPIXEL] = TRUE;
    m_renderStates[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    m_renderStates[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    m_renderStates[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    m_renderStates[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
    m_renderStates[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_renderStates[D3DRENDERSTATE_FOGEND] = FloatBits(1.0f);
    m_renderStates[D3DRENDERSTATE_FOGDENSITY] = FloatBits(1.0f);
    m_renderStates[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFFFFFFFF;
    m_renderStates[D3DRENDERSTATE_CLIPPING] = TRUE;
    m_renderStates[D3DRENDERSTATE_LIGHTING] = TRUE;
    m_renderStates[D3DRENDERSTATE_COLORVERTEX] = TRUE;
    for (DWORD stage = 0; stage < D3DTEXTURESTAGES; ++stage) {
        DWORD* s = m_stageStates[stage];
        // Only stage 0 starts active. D3DTOP_DISABLE in stage 1 ends the chain there, so a texture
        // bound to a later stage has no effect until its operations are set.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_ADDRESS] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        s[D3DTSS_MINFILTER] = D3DTFN_POINT;
        s[D3DTSS_MIPFILTER] = D3DTFP_NONE;
    }
    m_viewport = {0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
    // The matrices start zeroed, so writing the diagonal is enough to make each an identity.
    for (D3DMATRIX& m : m_transforms) {
        for (int i = 0; i < 4; ++i) {
            m.m[i][i] = 1.0f;
        }
    }
}

// The derived destructor has already run, so a device that holds work back must finish it there:
// hooks called from here would no longer reach it. The owner is released last because
// UnregisterDevice still needs it.
DeviceBase::~DeviceBase() {
    for (Surface*& texture : m_textures) {
        if (texture != nullptr) {
            texture->Release();
        }
    }
    m_target->Release();
    m_owner->UnregisterDevice(this);
    m_owner->Release();
}

ULONG DeviceBase::AddRef() { return ++m_refs; }

ULONG DeviceBase::Release() {
    // The result is kept in a local because the member is gone after the delete. Taking it from
    // the atomic decrement itself also means that just one caller sees 0.
    ULONG refs = --m_refs;
    if (refs == 0) {
        delete this;
    }
    return refs;
}

HRESULT DeviceBase::GetCaps(D3DDEVICEDESC7* desc) {
    if (desc == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *desc = DefaultCaps(MaxTextureSize());
    // Replaces the GUID set by DefaultCaps with the one the device was created with. The override
    // comes last so that it has the final say over every field.
    desc->deviceGUID = m_guid;
    ApplyCapsOverride(*desc);
    return D3D_OK;
}

HRESULT DeviceBase::EnumTextureFormats(LPDDENUMPIXELFORMATCALLBACK callback, void* context) {
    if (callback == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    for (PixelLayout layout : kTextureFormats) {
        DDPIXELFORMAT format;
        FillPixelFormat(layout, &format);
        // Cancelling ends the enumeration early but still counts as success. The format is a local
        // of the loop, so a callback that wants to keep it must copy it.
        if (callback(&format, context) == D3DENUMRET_CANCEL) {
            break;
        }
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetDirect3D(IDirect3D7** direct3d) {
    if (direct3d == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    // The reference taken here belongs to the caller, who must release it.
    m_owner->AddRef();
    *direct3d = m_owner;
    return D3D_OK;
}

HRESULT DeviceBase::BeginScene() {
    // Scenes do not nest: a second BeginScene fails and leaves the first one open.
    if (m_inScene) {
        return D3DERR_SCENE_IN_SCENE;
    }
    Record(MakeCall(RecordedCall::Kind::BeginScene));
    m_inScene = true;
    return D3D_OK;
}

HRESULT DeviceBase::EndScene() {
    if (!m_inScene) {
        return D3DERR_SCENE_NOT_IN_SCENE;
    }
    Record(MakeCall(RecordedCall::Kind::EndScene));
    // Lets a device finish what it has held back while the scene still counts as open.
    BeforeStateChange();
    m_inScene = false;
    return D3D_OK;
}

HRESULT DeviceBase::SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) {
    (void)flags;
    Surface* target = AsSurface(surface);
    // The target must be one of this layer's surfaces, be created with DDSCAPS_3DDEVICE and belong
    // to the same DirectDraw object as the device.
    if (target == nullptr || (target->Caps() & DDSCAPS_3DDEVICE) == 0 || target->Owner() != m_owner) {
        return DDERR_INVALIDPARAMS;
    }
    RecordedCall call = MakeCall(RecordedCall::Kind::SetRenderTarget);
    call.object = surface;
    Record(call);
    // Runs before the swap, so that draws held back still go to the old target. It runs even when
    // the same surface is set again.
    BeforeStateChange();
    // The new target is referenced before the old one is released. If both are the same surface
    // and the device holds its last reference, the other order would destroy it.
    target->AddRef();
    m_target->Release();
    m_target = target;
    // A new target is drawn whole: the viewport follows its size.
    m_viewport = {0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderTarget(IDirectDrawSurface7** surface) {
    if (surface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    m_target->AddRef();
    *surface = m_target;
    return D3D_OK;
}

HRESULT DeviceBase::Clear(DWORD count, const D3DRECT* rects, DWORD flags, DWORD color, float z, DWORD stencil) {
    if (count > 0 && rects == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    // The record keeps flags, colour, rectangle count and the bits of z; the rectangles and the
    // stencil value go only to DoClear. No open scene is required.
    RecordedCall call = MakeCall(RecordedCall::Kind::Clear, flags, color, count);
    call.d = FloatBits(z);
    Record(call);
    BeforeStateChange();
    return DoClear(count, rects, flags, color, z, stencil);
}

HRESULT DeviceBase::SetViewport(const D3DVIEWPORT7* viewport) {
    if (viewport == nullptr || viewport->dwX + viewport->dwWidth > m_target->Width() ||
        viewport->dwY + viewport->dwHeight > m_target->Height()) {
        return DDERR_INVALIDPARAMS;
    }
    RecordedCall call =
        MakeCall(RecordedCall::Kind::SetViewport, viewport->dwX, viewport->dwY, viewport->dwWidth, viewport->dwHeight);
    Record(call);
    // The call is logged even when nothing changes, but the hook runs only for a real difference.
    // The comparison covers the depth range too, which the record leaves out.
    if (std::memcmp(viewport, &m_viewport, sizeof(m_viewport)) != 0) {
        BeforeStateChange();
        m_viewport = *viewport;
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetViewport(D3DVIEWPORT7* viewport) {
    if (viewport == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *viewport = m_viewport;
    return D3D_OK;
}

HRESULT DeviceBase::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    // This check also guards the array index: the types run from D3DTRANSFORMSTATE_WORLD (1) to
    // D3DTRANSFORMSTATE_PROJECTION (3).
    if (matrix == nullptr || type < D3DTRANSFORMSTATE_WORLD || type > D3DTRANSFORMSTATE_PROJECTION) {
        return DDERR_INVALIDPARAMS;
    }
    // No BeforeStateChange here, nor for lights: Draw accepts only already transformed and lit
    // vertices, so these values are kept for the getters and do not alter a draw.
    Record(MakeCall(RecordedCall::Kind::SetTransform, type));
    m_transforms[type] = *matrix;
    return D3D_OK;
}

HRESULT DeviceBase::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    if (matrix == nullptr || type < D3DTRANSFORMSTATE_WORLD || type > D3DTRANSFORMSTATE_PROJECTION) {
        return DDERR_INVALIDPARAMS;
    }
    *matrix = m_transforms[type];
    return D3D_OK;
}

HRESULT DeviceBase::SetLight(DWORD index, const D3DLIGHT7* light) {
    if (light == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    Record(MakeCall(RecordedCall::Kind::SetLight, index, light->dltType));
    // Creates the light or overwrites the one at this index. Indices may be sparse and are not
    // limited by dwMaxActiveLights.
    m_lights[index] = *light;
    return D3D_OK;
}

HRESULT DeviceBase::GetLight(DWORD index, D3DLIGHT7* light) {
    // Uses find rather than operator[], which would insert an empty light for an index that was
    // never set.
    auto it = m_lights.find(index);
    if (light == nullptr || it == m_lights.end()) {
        return DDERR_INVALIDPARAMS;
    }
    *light = it->second;
    return D3D_OK;
}

HRESULT DeviceBase::LightEnable(DWORD index, BOOL enable) {
    Record(MakeCall(RecordedCall::Kind::LightEnable, index, static_cast<DWORD>(enable)));
    // Does not require the light to exist: an index can be enabled before SetLight defines it.
    m_lightEnables[index] = enable;
    return D3D_OK;
}

HRESULT DeviceBase::SetRenderState(DWORD state, DWORD value) {
    if (state >= D3DRENDERSTATE_COUNT) {
        return DDERR_INVALIDPARAMS;
    }
    Record(MakeCall(RecordedCall::Kind::SetRenderState, state, value));
    // Setting a value again is logged but skips the hook, so redundant calls do not break up a
    // batch of draws.
    if (m_renderStates[state] != value) {
        BeforeStateChange();
        m_renderStates[state] = value;
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderState(DWORD state, DWORD* value) {
    if (state >= D3DRENDERSTATE_COUNT || value == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    // The one getter that is logged; the record carries the value returned.
    Record(MakeCall(RecordedCall::Kind::GetRenderState, state, m_renderStates[state]));
    *value = m_renderStates[state];
    return D3D_OK;
}

HRESULT DeviceBase::SetTexture(DWORD stage, IDirectDrawSurface7* texture) {
    Surface* surface = AsSurface(texture);
    // A null texture is valid and unbinds the stage; a non-null one that AsSurface does not
    // recognise is refused.
    if (stage >= D3DTEXTURESTAGES || (texture != nullptr && surface == nullptr)) {
        return DDERR_INVALIDPARAMS;
    }
    RecordedCall call = MakeCall(RecordedCall::Kind::SetTexture, stage);
    call.object = texture;
    Record(call);
    if (m_textures[stage] == surface) {
        return D3D_OK;
    }
    // The old texture is still bound and referenced during the hook, so draws held back can use
    // it.
    BeforeTextureChange(stage);
    if (surface != nullptr) {
        surface->AddRef();
    }
    if (m_textures[stage] != nullptr) {
        m_textures[stage]->Release();
    }
    m_textures[stage] = surface;
    return D3D_OK;
}

HRESULT DeviceBase::GetTexture(DWORD stage, IDirectDrawSurface7** texture) {
    if (stage >= D3DTEXTURESTAGES || texture == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *texture = m_textures[stage];
    // An empty stage yields null with D3D_OK; otherwise the caller receives a reference of its
    // own.
    if (*texture != nullptr) {
        (*texture)->AddRef();
    }
    return D3D_OK;
}

HRESULT DeviceBase::SetTextureStageState(DWORD stage, DWORD state, DWORD value) {
    if (stage >= D3DTEXTURESTAGES || state >= D3DTSS_COUNT) {
        return DDERR_INVALIDPARAMS;
    }
    Record(MakeCall(RecordedCall::Kind::SetTextureStageState, stage, state, value));
    DWORD* s = m_stageStates[stage];
    bool changed = s[state] != value;
    // D3DTSS_ADDRESS stands for both axes, so all three values must match before the call counts
    // as redundant. With ADDRESS at WRAP and ADDRESSU since set to CLAMP, setting ADDRESS to WRAP
    // again must still reset ADDRESSU.
    if (state == D3DTSS_ADDRESS) {
        changed = changed || s[D3DTSS_ADDRESSU] != value || s[D3DTSS_ADDRESSV] != value;
    }
    if (!changed) {
        return D3D_OK;
    }
    BeforeStateChange();
    s[state] = value;
    if (state == D3DTSS_ADDRESS) {
        s[D3DTSS_ADDRESSU] = value;
        s[D3DTSS_ADDRESSV] = value;
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetTextureStageState(DWORD stage, DWORD state, DWORD* value) {
    if (stage >= D3DTEXTURESTAGES || state >= D3DTSS_COUNT || value == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *value = m_stageStates[stage][state];
    return D3D_OK;
}

HRESULT DeviceBase::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                                  DWORD flags) {
    (void)flags;
    return Draw(RecordedCall::Kind::DrawPrimitive, type, fvf, static_cast<const std::uint8_t*>(vertices), vertexCount,
                nullptr, 0);
}

HRESULT DeviceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                                         const WORD* indices, DWORD indexCount, DWORD flags) {
    (void)flags;
    if (indices == nullptr && indexCount > 0) {
        return DDERR_INVALIDPARAMS;
    }
    // Every index is checked up front, so DoDraw may use them without bounds checks. These tests
    // come before the scene check in Draw, so a bad index gives DDERR_INVALIDPARAMS even outside a
    // scene.
    for (DWORD i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            return DDERR_INVALIDPARAMS;
        }
    }
    return Draw(RecordedCall::Kind::DrawIndexedPrimitive, type, fvf, static_cast<const std::uint8_t*>(vertices),
                vertexCount, indices, indexCount);
}

HRESULT DeviceBase::DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD startVertex,
                                    DWORD vertexCount, DWORD flags) {
    (void)flags;
    VertexBuffer* vb = AsVertexBuffer(buffer);
    // Subtracting instead of adding avoids wraparound. With 100 vertices and startVertex 90, a
    // count of 10 passes and 11 fails; a count of 0xFFFFFFFF fails too, whereas 90 plus that would
    // wrap to 89.
    if (vb == nullptr || startVertex > vb->Count() || vertexCount > vb->Count() - startVertex) {
        return DDERR_INVALIDPARAMS;
    }
    return Draw(RecordedCall::Kind::DrawPrimitiveVB, type, vb->Format(), vb->Data() + startVertex * vb->Stride(),
                vertexCount, nullptr, 0);
}

// Common end of the three draw calls. Only triangle lists and strips in the two TL vertex formats
// get through; null vertices are accepted when the count is 0.
HRESULT DeviceBase::Draw(RecordedCall::Kind kind, D3DPRIMITIVETYPE type, DWORD fvf, const std::uint8_t* vertices,
                         DWORD vertexCount, const WORD* indices, DWORD indexCount) {
    if (!m_inScene) {
        return D3DERR_SCENE_NOT_IN_SCENE;
    }
    if ((type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP) ||
        (fvf != D3DFVF_TLVERTEX1 && fvf != D3DFVF_TLVERTEX2) || (vertices == nullptr && vertexCount > 0)) {
        return DDERR_INVALIDPARAMS;
    }
    RecordedCall call = MakeCall(kind, static_cast<DWORD>(type), fvf, vertexCount, indexCount);
    // Copying the geometry is costly, so it is done only for a device that keeps a log. A copy is
    // needed because the arrays belong to the caller and may change after the call.
    if (Calls() != nullptr) {
        call.vertices.assign(vertices, vertices + static_cast<std::size_t>(vertexCount) * TlVertexStride(fvf));
        if (indices != nullptr) {
            call.indices.assign(indices, indices + indexCount);
        }
    }
    Record(std::move(call));
    // Counts draws that passed the checks, whatever DoDraw then returns.
    ++m_stats.drawCalls;
    return DoDraw(type, fvf, vertices, vertexCount, indices, indexCount);
}

} // namespace platform::d3d
