// CRenderer::DrawAllLists: the frame's lists in their fixed order with the render and
// texture-stage states of each, and the texture-stage blend modes.
#include <algorithm>
#include <cstring>

#include "foundation/error_msg.h"
#include "graphics/3d_device.h"
#include "graphics/device_vertex_buffer.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "world/weather.h"

namespace {

// Orders by ascending key. The key is a reciprocal depth, so the farthest record comes first:
// depth 1,000 gives 0.001 and is drawn before depth 100 with 0.01. Blending needs this
// back-to-front order. The address settles equal keys, because std::sort does not keep the
// queueing order of equal elements.
bool ByKeyThenAddress(const CRenderer::Entry& a, const CRenderer::Entry& b) {
    if (a.key != b.key) {
        return a.key < b.key;
    }
    return std::less<const CRenderPrim*>()(a.prim, b.prim);
}

// Groups records that share a texture, so that BindTexture0 can skip the device call for all but
// the first of each group. Both entries must hold a record, since the pointers are followed
// without a check.
bool ByTexture(const CRenderer::Entry& a, const CRenderer::Entry& b) {
    if (a.prim->texture != b.prim->texture) {
        return std::less<const CTexture*>()(a.prim->texture, b.prim->texture);
    }
    return std::less<const CRenderPrim*>()(a.prim, b.prim);
}

// Sorts by the first texture and then the second, so records that share both lie next to each
// other and those that share only the first still save one bind.
bool ByTwoTextures(const CMultiTexPrim* a, const CMultiTexPrim* b) {
    if (a->texture0 != b->texture0) {
        return std::less<const CTexture*>()(a->texture0, b->texture0);
    }
    if (a->texture1 != b->texture1) {
        return std::less<const CTexture*>()(a->texture1, b->texture1);
    }
    return std::less<const CMultiTexPrim*>()(a, b);
}

bool ModelByTexture(const CModelPrim* a, const CModelPrim* b) {
    if (a->texture != b->texture) {
        return std::less<const CTexture*>()(a->texture, b->texture);
    }
    return std::less<const CModelPrim*>()(a, b);
}

IDirectDrawSurface7* SurfaceOf(const CTexture* texture) { return texture != nullptr ? texture->GetSurface() : nullptr; }

// SetRenderState takes a DWORD even for float states and expects the float's bit pattern. A plain
// cast would convert the number instead: 1.0f must arrive as 0x3F800000, not as 1.
DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

} // namespace

// This and the other two state helpers use the device without a null check; DrawAllLists and
// SetBlendMode test it before they call them.
void CRenderer::SetRS(DWORD state, DWORD value) { m_device->SetRenderState(state, value); }

void CRenderer::SetTSS(DWORD stage, DWORD state, DWORD value) { m_device->SetTextureStageState(stage, state, value); }

DWORD CRenderer::GetRS(DWORD state) {
    // Starts at 0 so that the result is defined even if the device does not write a value.
    DWORD value = 0;
    m_device->GetRenderState(state, &value);
    return value;
}

// Calls the device only when the texture differs from the remembered one. The separate known flag
// is needed because null is a valid remembered texture: without it, a first request for no texture
// would look already done and leave the old surface bound. The comparison is by CTexture pointer,
// not by surface.
void CRenderer::BindTexture0(CTexture* texture) {
    if (!m_texture0Known || texture != m_curTexture0) {
        m_device->SetTexture(0, SurfaceOf(texture));
        m_curTexture0 = texture;
        m_texture0Known = true;
    }
}

void CRenderer::BindTexture1(CTexture* texture) {
    if (!m_texture1Known || texture != m_curTexture1) {
        m_device->SetTexture(1, SurfaceOf(texture));
        m_curTexture1 = texture;
        m_texture1Known = true;
    }
}

// Unbinds without looking at the remembered state, then records null as known, so a later
// BindTexture1 compares against what the device really holds.
void CRenderer::UnbindTexture1() {
    m_device->SetTexture(1, nullptr);
    m_curTexture1 = nullptr;
    m_texture1Known = true;
}

// Lists drawn with depth writes and no depth-ordered blending are sorted by texture, most blended
// ones by key. kBlended, kBlendedGlow and kScreen are left out and keep their queueing order, as
// does the undrawn model list. Translucent models are grouped by texture, not by depth.
void CRenderer::SortLists() {
    for (List list : {kOpaque, kGround, kGroundLight}) {
        std::sort(m_lists[list].begin(), m_lists[list].end(), ByTexture);
    }
    for (List list : {kOverlay, kCutOutSprites, kAdditiveSprites, kTranslucent, kAdditive, kAdditiveScreen}) {
        std::sort(m_lists[list].begin(), m_lists[list].end(), ByKeyThenAddress);
    }
    for (auto& list : m_twoTexLists) {
        std::sort(list.begin(), list.end(), ByTwoTextures);
    }
    for (ModelList list : {kModelOpaque, kModelTranslucent}) {
        std::sort(m_modelLists[list].begin(), m_modelLists[list].end(), ModelByTexture);
    }
}

// One entry: bind its texture when it changed, then draw it unless it has no vertices.
void CRenderer::DrawEntry(const CRenderPrim* prim) {
    BindTexture0(prim->texture);
    prim->DrawNow(m_device);
}

void CRenderer::DrawList(List list) {
    for (const Entry& entry : m_lists[list]) {
        DrawEntry(entry.prim);
    }
}

// The blended lists set each record's blend mode and blend factors before drawing it.
void CRenderer::DrawBlendList(List list) {
    for (const Entry& entry : m_lists[list]) {
        // Set for every record, since neighbours in these unsorted lists may differ in mode and
        // factors. The last record's settings stay on the device, so the caller must set its own
        // afterwards.
        SetBlendMode(entry.prim->blendMode);
        SetRS(D3DRENDERSTATE_SRCBLEND, static_cast<DWORD>(entry.prim->srcBlend));
        SetRS(D3DRENDERSTATE_DESTBLEND, static_cast<DWORD>(entry.prim->destBlend));
        DrawEntry(entry.prim);
    }
}

void CRenderer::DrawTwoTexList(TwoTexList list, bool bindAlways) {
    for (const CMultiTexPrim* prim : m_twoTexLists[list]) {
        // Empty records are passed over before binding, so they neither change the textures nor
        // reach the device.
        if (prim->vertexCount <= 0 || prim->vertices == nullptr) {
            continue;
        }
        // Forgetting both textures forces two real SetTexture calls for this record, even when it
        // uses the same pair as the one before.
        if (bindAlways) {
            m_texture0Known = false;
            m_texture1Known = false;
        }
        BindTexture0(prim->texture0);
        BindTexture1(prim->texture1);
        const auto type = static_cast<D3DPRIMITIVETYPE>(prim->primitiveType);
        const auto count = static_cast<DWORD>(prim->vertexCount);
        // An index count of 0 means the vertices are drawn in the order they are stored; otherwise
        // the index list picks them.
        if (prim->indexCount != 0) {
            m_device->DrawIndexedPrimitive(type, kScreenVertex2Format, prim->vertices, count, prim->indices,
                                           static_cast<DWORD>(prim->indexCount), 0);
        } else {
            m_device->DrawPrimitive(type, kScreenVertex2Format, prim->vertices, count, 0);
        }
    }
}

void CRenderer::DrawModelList(ModelList list) {
    for (const CModelPrim* prim : m_modelLists[list]) {
        BindTexture0(prim->texture);
        if (prim->vertexCount == 0 || prim->vertexBuffer == nullptr) {
            continue;
        }
        // The record's matrix has four rows of three columns, while Direct3D wants 4 x 4. The
        // zeroed fourth column plus the 1 in the corner makes it (0, 0, 0, 1), which keeps w at 1
        // and the translation in row 3 effective.
        D3DMATRIX world = {};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) {
                world.m[r][c] = prim->world.m[r][c];
            }
        }
        world.m[3][3] = 1.0f;
        m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
        m_device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, prim->vertexBuffer->GetBuffer(),
                                  static_cast<DWORD>(prim->startVertex), static_cast<DWORD>(prim->vertexCount), 0);
    }
}

// Draws the ground in one of three ways: the plain list without light maps, both textures in one
// pass when two-stage adding is available, or ground and light in two passes. Each branch puts
// back the colour-key, blend and stage operations it changed, because the opaque states are
// expected on return.
void CRenderer::DrawGround() {
    if (g_LightmapOn == 0) {
        DrawList(kGround);
    } else if (g_TwoStageAdd != 0) {
        SetRS(D3DRENDERSTATE_COLORKEYENABLE, 0);
        // Computes light colour + light alpha x ground colour when argument 1 is the stage's
        // texture and argument 2 the result of stage 0, the same sum that the two-pass branch
        // builds with blend factors.
        SetTSS(1, D3DTSS_COLOROP, D3DTOP_MODULATEALPHA_ADDCOLOR);
        DrawTwoTexList(kTwoTex, false);
        SetRS(D3DRENDERSTATE_COLORKEYENABLE, 1);
        SetTSS(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    } else {
        // The ground has to be in the target first, because the light pass multiplies what is
        // already there.
        DrawList(kGround);
        SetRS(D3DRENDERSTATE_COLORKEYENABLE, 0);
        // Takes the light texel unchanged, without the vertex colour that the normal modulate
        // would multiply in.
        SetTSS(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetTSS(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        SetRS(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        SetRS(D3DRENDERSTATE_ALPHAREF, 1);
        SetRS(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
        // With source factor one, the result is light + light alpha x ground. A light value of 40
        // with alpha 128 over ground 200 gives about 40 + 0.5 x 200 = 140.
        SetRS(D3DRENDERSTATE_DESTBLEND, D3DBLEND_SRCALPHA);
        DrawList(kGroundLight);
        SetRS(D3DRENDERSTATE_COLORKEYENABLE, 1);
        SetTSS(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        SetTSS(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        SetRS(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
        SetRS(D3DRENDERSTATE_ALPHAREF, 207);
    }
}

// Multiplies two textures in colour and alpha, leaving the vertex colour out: alphas of 0.5 and
// 0.5 give 0.25. An empty list returns before any state is touched. Blending itself must already
// be enabled by the caller.
void CRenderer::DrawTwoTexTranslucent() {
    if (m_twoTexLists[kTwoTexTranslucent].empty()) {
        return;
    }
    SetTSS(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetTSS(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetTSS(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    SetTSS(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetTSS(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetTSS(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetTSS(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetTSS(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetTSS(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetTSS(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    SetTSS(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetTSS(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // The first texture repeats across the surface, while the second is held at its edge texels
    // outside 0..1.
    SetTSS(0, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
    SetTSS(1, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    DrawTwoTexList(kTwoTexTranslucent, true);
    // From here the single-texture set-up returns: stage 0 modulates with the vertex colour again
    // and stage 1 is off, as the lists that follow expect.
    SetTSS(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetTSS(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetTSS(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetTSS(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetTSS(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetTSS(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    SetTSS(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    SetTSS(1, D3DTSS_ADDRESS, D3DTADDRESS_BORDER);
    UnbindTexture1();
}

// Solid geometry goes first and fills the depth buffer, blended lists are then tested against it,
// and screen-space records come last. The steps share device state and many rely on what an
// earlier one left, so moving one means checking the states it inherits. Without a device nothing
// is drawn and the lists stay filled.
void CRenderer::DrawAllLists() {
    if (m_device == nullptr) {
        return;
    }
    WritePendingFog();
    // A texture freed since the last frame may share its address with a new one, so the
    // bound textures are not trusted across frames: the first record binds again.
    m_texture0Known = false;
    m_texture1Known = false;
    SortLists();

    // 1-3: base states.
    SetTSS(0, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    ApplyFogSetup();
    SetTSS(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetTSS(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetTSS(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetTSS(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // The end of the previous frame leaves fog, depth test and depth writes off and blending on,
    // so the states below must be set again every frame.
    SetRS(D3DRENDERSTATE_FOGENABLE, static_cast<DWORD>(m_fogEnabled));
    SetRS(D3DRENDERSTATE_ALPHAREF, 207);
    SetRS(D3DRENDERSTATE_ALPHATESTENABLE, 1);
    SetRS(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    SetRS(D3DRENDERSTATE_ZENABLE, 1);
    SetRS(D3DRENDERSTATE_ZWRITEENABLE, 1);

    // 4: opaque records and models.
    DrawList(kOpaque);
    // The known flag was cleared above and the opaque records bind only stage 0, so this unbinds
    // whatever the last frame left on stage 1.
    if (!m_texture1Known || m_curTexture1 != nullptr) {
        UnbindTexture1();
    }
    DrawModelList(kModelOpaque);

    // 5-6: the ground.
    SetRS(D3DRENDERSTATE_AMBIENT, 0xFFFFFFFF);
    SetRS(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
    DrawGround();

    // 7-8: blending on; two-texture translucent records.
    SetRS(D3DRENDERSTATE_COLORKEYENABLE, 0);
    SetRS(D3DRENDERSTATE_AMBIENT, 0);
    SetRS(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    SetRS(D3DRENDERSTATE_ALPHAREF, 1);
    SetRS(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    DrawTwoTexTranslucent();

    // 9: glowing blended records, without fog and depth writes.
    const DWORD fog = GetRS(D3DRENDERSTATE_FOGENABLE);
    // Fog and depth writes are read back so that step 10 onward continues with the frame's own
    // settings, whether fog is on or not.
    const DWORD zWrite = GetRS(D3DRENDERSTATE_ZWRITEENABLE);
    SetRS(D3DRENDERSTATE_FOGENABLE, 0);
    SetRS(D3DRENDERSTATE_ZWRITEENABLE, 0);
    SetRS(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    SetRS(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    DrawBlendList(kBlendedGlow);
    // Modes 5 to 15 switch stage 1 on; mode 0 switches it off so that later single-texture records
    // do not pass through it.
    SetBlendMode(0);
    SetRS(D3DRENDERSTATE_FOGENABLE, fog);
    SetRS(D3DRENDERSTATE_ZWRITEENABLE, zWrite);

    // 10: overlay, without the depth test.
    SetRS(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    // Both factors are set anew because the glowing records may have left their own.
    SetRS(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetRS(D3DRENDERSTATE_ZENABLE, 0);
    DrawList(kOverlay);
    SetRS(D3DRENDERSTATE_ZENABLE, 1);

    // 11: cut-out sprites, solid texels with depth writes, then the translucent texels.
    const DWORD savedZWrite = GetRS(D3DRENDERSTATE_ZWRITEENABLE);
    const DWORD savedAlphaTest = GetRS(D3DRENDERSTATE_ALPHATESTENABLE);
    const DWORD savedAlphaRef = GetRS(D3DRENDERSTATE_ALPHAREF);
    const DWORD savedAlphaFunc = GetRS(D3DRENDERSTATE_ALPHAFUNC);
    SetRS(D3DRENDERSTATE_ALPHATESTENABLE, 1);
    SetRS(D3DRENDERSTATE_ZWRITEENABLE, 1);
    // The two passes split the texels at alpha 255. A texel of 255 passes only here and writes
    // depth; one of 128 fails here and passes only the second pass, where it blends without
    // writing depth and so cannot hide things drawn later behind it.
    SetRS(D3DRENDERSTATE_ALPHAREF, 255);
    SetRS(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    DrawList(kCutOutSprites);
    SetRS(D3DRENDERSTATE_ZWRITEENABLE, 0);
    SetRS(D3DRENDERSTATE_ALPHAREF, 255);
    SetRS(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_LESS);
    DrawList(kCutOutSprites);
    SetRS(D3DRENDERSTATE_ZWRITEENABLE, savedZWrite);
    SetRS(D3DRENDERSTATE_ALPHATESTENABLE, savedAlphaTest);
    SetRS(D3DRENDERSTATE_ALPHAREF, savedAlphaRef);
    SetRS(D3DRENDERSTATE_ALPHAFUNC, savedAlphaFunc);

    // 12: additive sprites.
    SetRS(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    // Depth writes are on again here, restored after the cut-out passes; they go off at step 13.
    SetRS(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    DrawList(kAdditiveSprites);

    // 13: translucent records and models, without depth writes.
    SetRS(D3DRENDERSTATE_ZWRITEENABLE, 0);
    SetRS(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRS(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawList(kTranslucent);
    DrawModelList(kModelTranslucent);

    // 14: additive and blended records, without fog.
    SetRS(D3DRENDERSTATE_FOGENABLE, 0);
    // With both factors one, every source colour brightens the target. Fog would turn even a black
    // texel into fog colour and add it, hence fog is off by now.
    SetRS(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    SetRS(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    DrawList(kAdditive);
    DrawBlendList(kBlended);

    // 15-16: screen-space records, without the depth test.
    SetRS(D3DRENDERSTATE_ZENABLE, 0);
    SetRS(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRS(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Drawn in queueing order, so a record queued later covers an earlier one. The additive screen
    // list follows and lies over all of them.
    DrawList(kScreen);
    SetRS(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    SetRS(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    DrawList(kAdditiveScreen);

    // 17.
    SetRS(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRS(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Leaves ordinary alpha blending and no mipmapping for whatever is drawn after the lists.
    SetTSS(0, D3DTSS_MIPFILTER, D3DTFP_NONE);
}

// Texture-stage blend modes 0 to 15; other values change nothing.
void CRenderer::SetBlendMode(DWORD mode) {
    if (mode > 15 || m_device == nullptr) {
        return;
    }
    SetTSS(0, D3DTSS_TEXCOORDINDEX, 0);
    // Stage 0: colour = texture x vertex colour, alpha = vertex alpha.
    auto stage0Default = [this](DWORD colorArg1, DWORD colorOp) {
        SetTSS(0, D3DTSS_COLORARG1, colorArg1);
        SetTSS(0, D3DTSS_COLOROP, colorOp);
        SetTSS(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        SetTSS(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        SetTSS(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    };
    // Stage 0: colour op of texture and vertex colour, alpha from the texture.
    auto stage0TextureAlpha = [this](DWORD colorOp) {
        SetTSS(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetTSS(0, D3DTSS_COLOROP, colorOp);
        SetTSS(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        SetTSS(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetTSS(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    };
    auto stage1Off = [this] {
        SetTSS(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetTSS(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    };
    // Stage 1 combines its own texture, read with the second coordinate set, with the result of
    // stage 0. It takes alpha from its texture, so in the modes that use it the alpha chosen by
    // stage 0 does not reach the blender.
    auto stage1 = [this](DWORD colorArg1, DWORD colorOp) {
        SetTSS(1, D3DTSS_TEXCOORDINDEX, 1);
        SetTSS(1, D3DTSS_COLORARG1, colorArg1);
        SetTSS(1, D3DTSS_COLOROP, colorOp);
        SetTSS(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        SetTSS(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetTSS(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    };
    constexpr DWORD tex = D3DTA_TEXTURE;
    // The complement flag feeds 1 - value into the operation, so a texel of 0.2 counts as 0.8.
    constexpr DWORD texInv = D3DTA_TEXTURE | D3DTA_COMPLEMENT;
    switch (mode) {
    // Touches only the coordinate index and stage 1; the operations of stage 0 stay as they were.
    case 0: stage1Off(); break;
    case 1:
    case 2:
        stage0TextureAlpha(D3DTOP_MODULATE);
        stage1Off();
        break;
    case 3:
        stage0Default(tex, D3DTOP_ADD);
        stage1Off();
        break;
    case 4:
        // The texture's alpha mixes texture and vertex colour: at alpha 0.25 the result is a
        // quarter texture and three quarters vertex colour.
        stage0Default(tex, D3DTOP_BLENDTEXTUREALPHA);
        stage1Off();
        break;
    case 5:
        stage0Default(tex, D3DTOP_MODULATE);
        stage1(tex, D3DTOP_MODULATE);
        break;
    case 6:
        stage0Default(texInv, D3DTOP_MODULATE);
        stage1(texInv, D3DTOP_MODULATE);
        break;
    case 7:
        SetTSS(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetTSS(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetTSS(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetTSS(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        // Multiplies the first texture's colour by the second texture's alpha, spread over the
        // three colour channels.
        stage1(D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, D3DTOP_MODULATE);
        break;
    case 8:
        stage0TextureAlpha(D3DTOP_MODULATE);
        stage1(tex, D3DTOP_ADD);
        break;
    case 9:
        stage0Default(tex, D3DTOP_MODULATE);
        stage1(tex, D3DTOP_BLENDTEXTUREALPHA);
        break;
    case 10:
        stage0Default(tex, D3DTOP_MODULATE);
        stage1(tex, D3DTOP_BLENDDIFFUSEALPHA);
        break;
    case 11:
        stage0Default(tex, D3DTOP_MODULATE);
        stage1(tex, D3DTOP_ADD);
        break;
    case 12:
        stage0Default(tex, D3DTOP_MODULATE);
        stage1(texInv, D3DTOP_ADD);
        break;
    case 13:
        stage0TextureAlpha(D3DTOP_ADD);
        stage1(tex, D3DTOP_MODULATE);
        break;
    case 14:
        stage0Default(tex, D3DTOP_MODULATE);
        // Doubling the product makes 0.5 the neutral texel: 0.6 x 0.5 x 2 = 0.6. Brighter texels
        // lighten and darker ones darken.
        stage1(tex, D3DTOP_MODULATE2X);
        break;
    default: // 15
        stage0Default(tex, D3DTOP_MODULATE);
        // Adds the texel less 0.5, so it can lighten or darken: 0.6 + 0.7 - 0.5 = 0.8.
        stage1(tex, D3DTOP_ADDSIGNED);
        break;
    }
}

// Sends the fog parameters to the device only after a change has set the dirty flag, since render
// states persist between frames. With fog disabled it just clears the flag, and DrawAllLists turns
// the fog state off itself.
void CRenderer::ApplyFogSetup() {
    if (m_fogDirty == 0) {
        return;
    }
    if (m_fogEnabled == 0) {
        m_fogDirty = 0;
        return;
    }
    // Turns the fractions into depths between 10 and 1,500: a start of 0.5 becomes 0.5 x 1490 + 10
    // = 755.
    const float start = g_fogParams.start * 1490.0f + 10.0f;
    const float end = g_fogParams.end * 1490.0f + 10.0f;
    D3DMATRIX identity = {};
    for (int i = 0; i < 4; ++i) {
        identity.m[i][i] = 1.0f;
    }
    // Replaces the device's world and view matrices. DrawModelList sets a world matrix for each
    // model it draws, so the identity does not affect models.
    m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity);
    D3DMATRIX projection = {};
    MakeProjectionMatrix(&projection.m[0][0], 0.2617994f, m_aspect, 10.0f, 1500.0f);
    m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
    SetRS(D3DRENDERSTATE_FOGCOLOR, g_fogParams.color);
    if (g_fogParams.mode == static_cast<int>(D3DFOG_LINEAR)) {
        if (m_vertexFog == 0) {
            SetRS(D3DRENDERSTATE_FOGENABLE, 0);
            m_fogDirty = 0;
            return;
        }
        SetRS(D3DRENDERSTATE_FOGSTART, FloatBits(start));
        SetRS(D3DRENDERSTATE_FOGEND, FloatBits(end));
        SetRS(D3DRENDERSTATE_FOGDENSITY, FloatBits(g_fogParams.density));
        // Table fog is switched off so that the fog carried by the vertices is the one applied.
        SetRS(D3DRENDERSTATE_FOGTABLEMODE, D3DFOG_NONE);
        SetRS(D3DRENDERSTATE_FOGVERTEXMODE, static_cast<DWORD>(g_fogParams.mode));
    } else {
        if (m_vertexFog != 0) {
            SetRS(D3DRENDERSTATE_FOGTABLEMODE, D3DFOG_NONE);
            SetRS(D3DRENDERSTATE_FOGVERTEXMODE, static_cast<DWORD>(g_fogParams.mode));
        } else {
            ErrorMsg("Your graphic accelerator does not support fog effect.", MB_OK);
        }
        SetRS(D3DRENDERSTATE_FOGDENSITY, FloatBits(g_fogParams.density));
    }
    if (m_vertexFog != 0 && g_fogParams.rangeFog != 0) {
        SetRS(D3DRENDERSTATE_RANGEFOGENABLE, 1);
    }
    m_fogDirty = 0;
}
