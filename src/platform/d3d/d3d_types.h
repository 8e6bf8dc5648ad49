// Types, constants and result codes of our DirectDraw 7 / Direct3D 7 shaped layer.
// Only what the client calls is defined; the values are the ones the client passes.
#pragma once

#include "platform/win32/win_types.h"

// ---- result codes ----
constexpr HRESULT MakeDDResult(DWORD code) { return static_cast<HRESULT>(0x88760000u | code); }

// Success is zero, while the DDERR and D3DERR values below have their top bit set and so are
// negative, which is what FAILED tests. MakeDDResult(100), for example, gives 0x88760000 | 0x64 =
// 0x88760064.
constexpr HRESULT DD_OK = 0;
constexpr HRESULT D3D_OK = 0;
// These four are plain aliases of the general COM codes, so a comparison cannot tell DDERR_GENERIC
// from E_FAIL.
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_INVALIDCAPS = MakeDDResult(100);
constexpr HRESULT DDERR_INVALIDMODE = MakeDDResult(120);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDResult(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDDResult(145);
constexpr HRESULT DDERR_INVALIDRECT = MakeDDResult(150);
constexpr HRESULT DDERR_NOTFOUND = MakeDDResult(255);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MakeDDResult(380);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDResult(430);
constexpr HRESULT DDERR_SURFACELOST = MakeDDResult(450);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDDResult(540);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDResult(584);
constexpr HRESULT D3DERR_SCENE_IN_SCENE = MakeDDResult(760);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = MakeDDResult(761);
constexpr HRESULT D3DERR_WRONGTHREAD = MakeDDResult(770);

// ---- DirectDraw flags ----
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x2;
// DDSCL_NORMAL is the level that lets SetCooperativeLevel accept a null window. DDSCL_FULLSCREEN
// is the one SetDisplayMode insists on.
constexpr DWORD DDSCL_NORMAL = 0x8;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;
constexpr DWORD DDSCL_MULTITHREADED = 0x400;
constexpr DWORD DDSCL_FPUSETUP = 0x800;

constexpr DWORD DDSDM_STANDARDVGAMODE = 0x1;
constexpr DWORD DDWAITVB_BLOCKBEGIN = 0x1;

// DDSD bits go in DDSURFACEDESC2::dwFlags and say which of its fields count. A field whose bit is
// clear is ignored on input, so a dwMipMapCount without DDSD_MIPMAPCOUNT has no effect in
// CreateSurface.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSD_LPSURFACE = 0x800;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
constexpr DWORD DDSD_CKSRCBLT = 0x10000;
constexpr DWORD DDSD_MIPMAPCOUNT = 0x20000;
constexpr DWORD DDSD_REFRESHRATE = 0x40000;
constexpr DWORD DDSD_TEXTURESTAGE = 0x100000;

constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr DWORD DDSCAPS_TEXTURE = 0x1000;
constexpr DWORD DDSCAPS_3DDEVICE = 0x2000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr DWORD DDSCAPS_ZBUFFER = 0x20000;
constexpr DWORD DDSCAPS_MIPMAP = 0x400000;
constexpr DWORD DDSCAPS_LOCALVIDMEM = 0x10000000;
// This bit belongs in dwCaps2. The same value in dwCaps means DDSCAPS_FLIP, so the two words must
// not be mixed.
constexpr DWORD DDSCAPS2_TEXTUREMANAGE = 0x10;

// Says that a colour format also carries alpha; it is combined with DDPF_RGB, giving 0x41, rather
// than used in its place.
constexpr DWORD DDPF_ALPHAPIXELS = 0x1;
constexpr DWORD DDPF_RGB = 0x40;
constexpr DWORD DDPF_ZBUFFER = 0x400;
// Added to DDPF_ZBUFFER for a depth format with stencil, which gives 0x4400.
constexpr DWORD DDPF_STENCILBUFFER = 0x4000;
constexpr DWORD DDPF_BUMPDUDV = 0x80000;

constexpr DWORD DDLOCK_WAIT = 0x1;
constexpr DWORD DDLOCK_READONLY = 0x10;
constexpr DWORD DDLOCK_WRITEONLY = 0x20;
constexpr DWORD DDLOCK_NOSYSLOCK = 0x800;
constexpr DWORD DDLOCK_DISCARDCONTENTS = 0x2000;

constexpr DWORD DDBLT_ASYNC = 0x200;
constexpr DWORD DDBLT_COLORFILL = 0x400;
// Takes the key stored with the source surface, while DDBLT_KEYSRCOVERRIDE takes the one in
// DDBLTFX::ddckSrcColorkey.
constexpr DWORD DDBLT_KEYSRC = 0x8000;
constexpr DWORD DDBLT_KEYSRCOVERRIDE = 0x10000;
constexpr DWORD DDBLT_WAIT = 0x1000000;

// Zero, so it cannot be tested with a bit mask; it is simply the absence of DDBLTFAST_SRCCOLORKEY.
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr DWORD DDBLTFAST_WAIT = 0x10;

constexpr DWORD DDCKEY_SRCBLT = 0x8;

// The bits run against the depths: the deeper the format, the smaller the value.
constexpr DWORD DDBD_16 = 0x400;
constexpr DWORD DDBD_24 = 0x200;
constexpr DWORD DDBD_32 = 0x100;

// ---- Direct3D ----
enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    // Three separate vertices for each triangle, so two triangles take 6 vertices.
    D3DPT_TRIANGLELIST = 4,
    // Each vertex after the second adds a triangle, so 4 vertices make two. The winding alternates
    // from one triangle to the next, which matters for culling.
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DTRANSFORMSTATETYPE : DWORD {
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW = 2,
    D3DTRANSFORMSTATE_PROJECTION = 3,
};

// The position is already in screen space with a reciprocal w, so such vertices bypass the world,
// view and projection transforms.
constexpr DWORD D3DFVF_XYZRHW = 0x4;
constexpr DWORD D3DFVF_DIFFUSE = 0x40;
constexpr DWORD D3DFVF_SPECULAR = 0x80;
// The texture-coordinate count is a number held in the bits from 0x100 upwards, not a set of
// flags. D3DFVF_TEX2 therefore replaces D3DFVF_TEX1; combining both would ask for three pairs.
constexpr DWORD D3DFVF_TEX1 = 0x100;
constexpr DWORD D3DFVF_TEX2 = 0x200;
// The two pre-transformed formats the client draws: one or two texture-coordinate pairs.
constexpr DWORD D3DFVF_TLVERTEX1 = 0x1C4;
// 0x4 | 0x40 | 0x80 | 0x200: four position floats, two packed colours and two coordinate pairs, or
// 16 + 8 + 16 = 40 bytes a vertex. The one-pair format has 32. CreateVertexBuffer accepts only
// these two formats.
constexpr DWORD D3DFVF_TLVERTEX2 = 0x2C4;

constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
constexpr DWORD D3DCLEAR_STENCIL = 0x4;

// Render states (D3DRENDERSTATETYPE values).
constexpr DWORD D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4;
constexpr DWORD D3DRENDERSTATE_ZENABLE = 7;
constexpr DWORD D3DRENDERSTATE_FILLMODE = 8;
constexpr DWORD D3DRENDERSTATE_SHADEMODE = 9;
constexpr DWORD D3DRENDERSTATE_ZWRITEENABLE = 14;
constexpr DWORD D3DRENDERSTATE_ALPHATESTENABLE = 15;
constexpr DWORD D3DRENDERSTATE_LASTPIXEL = 16;
constexpr DWORD D3DRENDERSTATE_SRCBLEND = 19;
constexpr DWORD D3DRENDERSTATE_DESTBLEND = 20;
// Takes a D3DCULL value, which names the winding that is dropped; "SetRenderState 22 1" in the
// call log turns culling off.
constexpr DWORD D3DRENDERSTATE_CULLMODE = 22;
constexpr DWORD D3DRENDERSTATE_ZFUNC = 23;
constexpr DWORD D3DRENDERSTATE_ALPHAREF = 24;
constexpr DWORD D3DRENDERSTATE_ALPHAFUNC = 25;
constexpr DWORD D3DRENDERSTATE_DITHERENABLE = 26;
constexpr DWORD D3DRENDERSTATE_ALPHABLENDENABLE = 27;
constexpr DWORD D3DRENDERSTATE_FOGENABLE = 28;
constexpr DWORD D3DRENDERSTATE_SPECULARENABLE = 29;
constexpr DWORD D3DRENDERSTATE_FOGCOLOR = 34;
constexpr DWORD D3DRENDERSTATE_FOGTABLEMODE = 35;
// Fog start, end and density are floats whose bits are passed in the DWORD: 1.0f travels as
// 0x3F800000. A numeric conversion would pass 1 instead, which reads back as a tiny fraction.
constexpr DWORD D3DRENDERSTATE_FOGSTART = 36;
constexpr DWORD D3DRENDERSTATE_FOGEND = 37;
constexpr DWORD D3DRENDERSTATE_FOGDENSITY = 38;
constexpr DWORD D3DRENDERSTATE_COLORKEYENABLE = 41;
constexpr DWORD D3DRENDERSTATE_RANGEFOGENABLE = 48;
constexpr DWORD D3DRENDERSTATE_STENCILENABLE = 52;
constexpr DWORD D3DRENDERSTATE_TEXTUREFACTOR = 60;
constexpr DWORD D3DRENDERSTATE_CLIPPING = 136;
constexpr DWORD D3DRENDERSTATE_LIGHTING = 137;
constexpr DWORD D3DRENDERSTATE_AMBIENT = 139;
constexpr DWORD D3DRENDERSTATE_FOGVERTEXMODE = 140;
constexpr DWORD D3DRENDERSTATE_COLORVERTEX = 141;
// Not a state but a bound: state numbers below it fit a table of this size, and the largest one
// listed here is 141.
constexpr DWORD D3DRENDERSTATE_COUNT = 256;

constexpr DWORD D3DZB_FALSE = 0;
constexpr DWORD D3DZB_TRUE = 1;

constexpr DWORD D3DCULL_NONE = 1;
constexpr DWORD D3DCULL_CW = 2;
constexpr DWORD D3DCULL_CCW = 3;

// Comparison values start at 1, so zero is not a valid function. The incoming value stands on the
// left: D3DCMP_GREATER with an alpha reference of 128 passes 129 and rejects 128.
constexpr DWORD D3DCMP_NEVER = 1;
constexpr DWORD D3DCMP_LESS = 2;
constexpr DWORD D3DCMP_EQUAL = 3;
constexpr DWORD D3DCMP_LESSEQUAL = 4;
constexpr DWORD D3DCMP_GREATER = 5;
constexpr DWORD D3DCMP_NOTEQUAL = 6;
constexpr DWORD D3DCMP_GREATEREQUAL = 7;
constexpr DWORD D3DCMP_ALWAYS = 8;

constexpr DWORD D3DBLEND_ZERO = 1;
constexpr DWORD D3DBLEND_ONE = 2;
constexpr DWORD D3DBLEND_SRCCOLOR = 3;
constexpr DWORD D3DBLEND_INVSRCCOLOR = 4;
constexpr DWORD D3DBLEND_SRCALPHA = 5;
constexpr DWORD D3DBLEND_INVSRCALPHA = 6;
constexpr DWORD D3DBLEND_DESTALPHA = 7;
constexpr DWORD D3DBLEND_INVDESTALPHA = 8;
constexpr DWORD D3DBLEND_DESTCOLOR = 9;
constexpr DWORD D3DBLEND_INVDESTCOLOR = 10;
// The colour factor is the smaller of source alpha and one minus destination alpha: 0.75 over a
// destination alpha of 0.5 gives 0.5.
constexpr DWORD D3DBLEND_SRCALPHASAT = 11;
// Given as the source blend, this and the next value fix both factors, and the destination blend
// state is overridden.
constexpr DWORD D3DBLEND_BOTHSRCALPHA = 12;
constexpr DWORD D3DBLEND_BOTHINVSRCALPHA = 13;

constexpr DWORD D3DFOG_NONE = 0;
constexpr DWORD D3DFOG_LINEAR = 3;

// Texture-stage states (D3DTEXTURESTAGESTATETYPE values).
constexpr DWORD D3DTSS_COLOROP = 1;
constexpr DWORD D3DTSS_COLORARG1 = 2;
constexpr DWORD D3DTSS_COLORARG2 = 3;
constexpr DWORD D3DTSS_ALPHAOP = 4;
constexpr DWORD D3DTSS_ALPHAARG1 = 5;
constexpr DWORD D3DTSS_ALPHAARG2 = 6;
constexpr DWORD D3DTSS_TEXCOORDINDEX = 11;
// Sets the U and V modes together, so the order against D3DTSS_ADDRESSU and D3DTSS_ADDRESSV
// matters: the later call wins.
constexpr DWORD D3DTSS_ADDRESS = 12;
constexpr DWORD D3DTSS_ADDRESSU = 13;
constexpr DWORD D3DTSS_ADDRESSV = 14;
constexpr DWORD D3DTSS_BORDERCOLOR = 15;
constexpr DWORD D3DTSS_MAGFILTER = 16;
constexpr DWORD D3DTSS_MINFILTER = 17;
constexpr DWORD D3DTSS_MIPFILTER = 18;
// A table bound like D3DRENDERSTATE_COUNT, not a state that can be set.
constexpr DWORD D3DTSS_COUNT = 32;
constexpr DWORD D3DTEXTURESTAGES = 8;

// As a colour operation it ends the chain: this stage and those after it take no part in the
// result.
constexpr DWORD D3DTOP_DISABLE = 1;
constexpr DWORD D3DTOP_SELECTARG1 = 2;
constexpr DWORD D3DTOP_SELECTARG2 = 3;
constexpr DWORD D3DTOP_MODULATE = 4;
// The product is doubled and then clamped: 0.75 * 0.75 * 2 = 1.125 becomes 1.
constexpr DWORD D3DTOP_MODULATE2X = 5;
constexpr DWORD D3DTOP_ADD = 7;
// Adds the arguments and subtracts 0.5, so an argument of 0.5 leaves the other unchanged.
constexpr DWORD D3DTOP_ADDSIGNED = 8;
// Mixes argument 1 by alpha and argument 2 by one minus alpha; this one takes alpha from the
// vertex diffuse colour, the next from the texture.
constexpr DWORD D3DTOP_BLENDDIFFUSEALPHA = 12;
constexpr DWORD D3DTOP_BLENDTEXTUREALPHA = 13;
// Argument 1's colour plus its alpha times argument 2's colour.
constexpr DWORD D3DTOP_MODULATEALPHA_ADDCOLOR = 18;
constexpr DWORD D3DTOP_BUMPENVMAP = 22;
constexpr DWORD D3DTOP_BUMPENVMAPLUMINANCE = 23;

// Zero, so a test has to mask with D3DTA_SELECTMASK first and then compare.
constexpr DWORD D3DTA_DIFFUSE = 0x0;
constexpr DWORD D3DTA_CURRENT = 0x1;
constexpr DWORD D3DTA_TEXTURE = 0x2;
constexpr DWORD D3DTA_SELECTMASK = 0xF;
// A modifier added to a source, not a source itself: 0x12 is the texture colour inverted, and 0x12
// & D3DTA_SELECTMASK gives back D3DTA_TEXTURE.
constexpr DWORD D3DTA_COMPLEMENT = 0x10;
constexpr DWORD D3DTA_ALPHAREPLICATE = 0x20;

constexpr DWORD D3DTADDRESS_WRAP = 1;
constexpr DWORD D3DTADDRESS_MIRROR = 2;
constexpr DWORD D3DTADDRESS_CLAMP = 3;
constexpr DWORD D3DTADDRESS_BORDER = 4;

constexpr DWORD D3DTFG_POINT = 1;
constexpr DWORD D3DTFG_LINEAR = 2;
constexpr DWORD D3DTFN_POINT = 1;
constexpr DWORD D3DTFN_LINEAR = 2;
// Mip filters are numbered one higher than the other two sets because they have a "none": 2 is
// point here but linear for magnification and minification.
constexpr DWORD D3DTFP_NONE = 1;
constexpr DWORD D3DTFP_POINT = 2;
constexpr DWORD D3DTFP_LINEAR = 3;

// A texture operation's capability bit is 1 << (operation - 1).
constexpr DWORD D3DTEXOPCAPS_BUMPENVMAP = 0x200000;
// Operation 23 gives 1 << 22 = 0x400000. Operation 18 below gives 1 << 17 = 0x20000.
constexpr DWORD D3DTEXOPCAPS_BUMPENVMAPLUMINANCE = 0x400000;
constexpr DWORD D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR = 0x20000;

constexpr DWORD D3DPRASTERCAPS_ZTEST = 0x10;
constexpr DWORD D3DPRASTERCAPS_FOGVERTEX = 0x80;
constexpr DWORD D3DPRASTERCAPS_ZBUFFERLESSHSR = 0x8000;

constexpr DWORD D3DPTFILTERCAPS_NEAREST = 0x1;
constexpr DWORD D3DPTFILTERCAPS_LINEAR = 0x2;
constexpr DWORD D3DPTFILTERCAPS_MIPNEAREST = 0x4;
constexpr DWORD D3DPTFILTERCAPS_MIPLINEAR = 0x8;
constexpr DWORD D3DPTFILTERCAPS_LINEARMIPNEAREST = 0x10;
constexpr DWORD D3DPTFILTERCAPS_LINEARMIPLINEAR = 0x20;

constexpr DWORD D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x400;
constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x80000;

constexpr DWORD D3DVBCAPS_WRITEONLY = 0x10000;

// Stopping is zero, the same value as D3D_OK, so an enumeration callback that returns D3D_OK out
// of habit ends the enumeration after its first item.
constexpr HRESULT D3DENUMRET_CANCEL = 0;
constexpr HRESULT D3DENUMRET_OK = 1;

constexpr DWORD D3DLIGHT_DIRECTIONAL = 3;

// ---- records ----
struct DDCOLORKEY {
    // Both ends belong to the key range and are raw pixel values in the surface's own format; a
    // single-colour key has the two equal.
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

// dwFlags decides which member of each union below is meaningful: colour, depth or bump. Reading
// another member only reinterprets the same DWORD, so check the flags first.
struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    union {
        DWORD dwRGBBitCount;
        DWORD dwZBufferBitDepth;
        DWORD dwBumpBitCount;
    };
    union {
        DWORD dwRBitMask;
        // A stencil format keeps its stencil depth where a colour format keeps its red mask.
        DWORD dwStencilBitDepth;
        DWORD dwBumpDuBitMask;
    };
    union {
        DWORD dwGBitMask;
        DWORD dwZBitMask;
        DWORD dwBumpDvBitMask;
    };
    union {
        DWORD dwBBitMask;
        DWORD dwStencilBitMask;
        DWORD dwBumpLuminanceBitMask;
    };
    union {
        DWORD dwRGBAlphaBitMask;
        DWORD dwRGBZBitMask;
    };
};

struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};

// The mip count and the refresh rate have separate slots here, whereas the Windows structure
// overlays them, so size and offsets differ from Windows and the two cannot be exchanged as raw
// memory.
struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    DWORD dwMipMapCount;
    DWORD dwRefreshRate;
    DWORD dwAlphaBitDepth;
    void* lpSurface;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
};

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwFillColor;
    DDCOLORKEY ddckSrcColorkey;
};

struct D3DVIEWPORT7 {
    DWORD dwX;
    DWORD dwY;
    DWORD dwWidth;
    DWORD dwHeight;
    float dvMinZ;
    float dvMaxZ;
};

// Row vectors multiply from the left, so a translation sits in m[3][0] to m[3][2].
struct D3DMATRIX {
    float m[4][4];
};

struct D3DVECTOR {
    float x, y, z;
};

struct D3DCOLORVALUE {
    float r, g, b, a;
};

// dltType selects the fields that matter: a directional light uses dvDirection and ignores
// position, range and attenuation.
struct D3DLIGHT7 {
    DWORD dltType;
    D3DCOLORVALUE dcvDiffuse;
    D3DCOLORVALUE dcvSpecular;
    D3DCOLORVALUE dcvAmbient;
    D3DVECTOR dvPosition;
    D3DVECTOR dvDirection;
    float dvRange;
    float dvFalloff;
    float dvAttenuation0;
    float dvAttenuation1;
    float dvAttenuation2;
    float dvTheta;
    float dvPhi;
};

struct D3DPRIMCAPS {
    DWORD dwMiscCaps;
    DWORD dwRasterCaps;
    DWORD dwZCmpCaps;
    DWORD dwSrcBlendCaps;
    DWORD dwDestBlendCaps;
    DWORD dwAlphaCmpCaps;
    DWORD dwShadeCaps;
    DWORD dwTextureCaps;
    DWORD dwTextureFilterCaps;
    DWORD dwTextureBlendCaps;
    DWORD dwTextureAddressCaps;
};

// The device description; filled by IDirect3DDevice7::GetCaps.
struct D3DDEVICEDESC7 {
    DWORD dwDevCaps;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;
    DWORD dwMinTextureWidth;
    DWORD dwMinTextureHeight;
    DWORD dwMaxTextureWidth;
    DWORD dwMaxTextureHeight;
    DWORD dwMaxTextureRepeat;
    DWORD dwMaxTextureAspectRatio;
    DWORD dwMaxAnisotropy;
    float dvGuardBandLeft;
    float dvGuardBandTop;
    float dvGuardBandRight;
    float dvGuardBandBottom;
    DWORD dwTextureOpCaps;
    // The number of stages that can be chained, which may be larger than the number of textures
    // that can be bound at once, given next.
    WORD wMaxTextureBlendStages;
    WORD wMaxSimultaneousTextures;
    DWORD dwMaxActiveLights;
    GUID deviceGUID;
};

struct D3DVERTEXBUFFERDESC {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwFVF;
    DWORD dwNumVertices;
};

// ---- identifiers ----
inline constexpr GUID IID_IDirectDraw7 = {0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
// Differs from the transform-and-lighting device identifier below only in the last digit of the
// first field, 77 against 78.
inline constexpr GUID IID_IDirect3D7 = {0xF5049E77, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};
inline constexpr GUID IID_IDirect3DHALDevice = {
    0x84E63DE0, 0x46AA, 0x11CF, {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};
inline constexpr GUID IID_IDirect3DTnLHalDevice = {
    0xF5049E78, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};
inline constexpr GUID IID_IDirect3DRGBDevice = {
    0xA4665C60, 0x2673, 0x11CF, {0xA3, 0x1A, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
