// The frame renderer: pooled primitive records queued into fixed lists by how they
// blend, drawn once per frame through the 3D device in a fixed order with the render
// states each list needs; the screen projection, fog and light; the frame counter; the
// sprite-image page cache.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/render_pools.h"
#include "graphics/render_prim.h"

class CTexture;
class CBitmapRes;
class CSpriteImageCache;
class C3dVector;
class C3dMatrix;
struct C3dRay;
struct CSprImage;

// Texture rectangle of a cached sprite image.
struct CTexRect {
    float u0;
    float v0;
    float u1;
    float v1;
};

// Fog parameters: the game mode writes colour, density, start and end (fractions 0..1 of
// the depth range from 10 to 1,500) before it calls CRenderer::SetFog.
// Consecutive triangle blocks queued together.
struct TriangleRun {
    CRenderTriangle* triangles;
    int count;
};

struct CFogParams {
    int mode = 0; // 3 = linear
    DWORD color = 0;
    int rangeFog = 0;
    float density = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
};
extern CFogParams g_fogParams;

// Scales recomputed by CRenderer::SetScreenSize: the user-interface scale (height x 1.34
// / 768) and the two depth slants of upright sprites (0.16 / y scale).
extern float g_uiScale;
extern float g_spriteDepthSlant;
extern float g_spriteDepthSlant2;

// Writes the back buffer to an image file with the overlay in the bottom-right corner in
// place of the screen capture (tests record the requests with it).
using ScreenCaptureFn = bool (*)(const std::string& path, CBitmapRes* overlay, bool jpeg);

class CRenderer {
public:
    // The frame lists of single-texture records.
    enum List {
        kOpaque,
        kGround,
        kGroundLight,
        kBlended,
        kBlendedGlow,
        kOverlay,
        kCutOutSprites,
        kAdditiveSprites,
        kTranslucent,
        kAdditive,
        kScreen,
        kAdditiveScreen,
        kListCount
    };
    // The two lists of two-texture records.
    enum TwoTexList { kTwoTex, kTwoTexTranslucent, kTwoTexListCount };
    // The model lists; the last one is filled but never drawn.
    enum ModelList { kModelOpaque, kModelTranslucent, kModelUndrawn, kModelListCount };

    // A list entry: the key a pair list sorts by (a reciprocal depth; 0 in pointer lists) and the record.
    struct Entry {
        float key;
        CRenderPrim* prim;
    };

    CRenderer();
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // Set-up (the device calls these once).
    void SetScreenSize(int width, int height);
    void SetPixelKind(int kind) { m_pixelKind = kind; }
    void SetDevice(IDirect3DDevice7* device) { m_device = device; }
    void SetGuardBand(float left, float right, float top, float bottom);
    void SetBackgroundColor(DWORD color) { m_backgroundColor = color; }

    // The frame. DrawFrame begins the scene, draws and empties the lists and ends the
    // scene; when the scene cannot begin it empties the lists and returns false.
    bool DrawFrame();
    void DrawAllLists();
    void ClearLists();
    void Present(bool waitForVerticalBlank);
    void ClearToBackground();
    void RestoreFromCopy();
    void SaveTarget();
    void SetBlendMode(DWORD mode);
    void DrawStats();
    void OnViewChanged(const C3dVector& eye, const C3dVector& target, const C3dVector& up);
    // The unit vector from the camera's eye to its look-at point (the camera sets it each frame).
    void SetEyeDirection(const C3dVector& direction);
    const float* GetEyeDirection() const { return m_eyeDirection; }

    // Queueing. Records and arena vertices are valid until the next ClearLists.
    CRenderPrim* AllocPrimitive();
    CScreenQuad* AllocScreenQuad();
    CMultiTexQuad* AllocMultiTexQuad();
    CScreenVertex* AllocVertices(int count);
    void AddPrimitive(CRenderPrim* prim, int flags);
    void AddTriangle(CRenderTriangle* triangle, int flags);
    // AddTriangle for `count` consecutive blocks, queued in order into one list. Their
    // vertex fog is written with the rest of the frame's, before the lists are read.
    void AddTriangles(CRenderTriangle* triangles, int count, int flags);
    void AddTwoTexPrim(CMultiTexPrim* prim);
    void AddTwoTexAlphaPrim(CMultiTexPrim* prim);
    void AddModelPrim(CModelPrim* prim, int flags);
    static List ListForFlags(int flags);

    // Projection, fog and light.
    void ProjectVertex(const C3dVector& point, const C3dMatrix& view, CScreenVertex* out) const;
    // ProjectVertex for `count` points into out[0..count), four at a time.
    void ProjectVertices(const C3dVector* points, int count, const C3dMatrix& view, CScreenVertex* out) const;
    // Screen x and y of a world point; returns its rhw.
    float ProjectPoint(const C3dVector& point, const C3dMatrix& view, float* screenX, float* screenY) const;
    float ScaleByFocal(float length) const { return m_focalX * length / 7.0f; }
    float GetXScale() const { return m_xScale; }
    float GetYScale() const { return m_yScale; }
    // The ray from the camera origin through a screen pixel (the length is left as it is).
    void ScreenToRay(int screenX, int screenY, const C3dVector& origin, const C3dMatrix& camera, C3dRay* ray) const;
    void SetFog(int enable);
    void SetDirectionalLight(const C3dVector& direction, const C3dVector& diffuse, const C3dVector& ambient);

    // The sprite-image page cache.
    CTexture* FindCachedSpriteImage(const CSprImage* image, const DWORD* palette, CTexRect* rect);
    CTexture* CacheSpriteImage(const CSprImage* image, const DWORD* palette, CTexRect* rect);
    DWORD EvictSpriteCache();
    void ReleaseSpriteCache();
    void ReleaseSpareTextures();
    const CSpriteImageCache* GetSpriteCache() const { return m_spriteCache.get(); }

    // The back buffer as a 24-bit BMP or a JPEG file with the overlay (screen_capture.h),
    // or through the writer installed in its place.
    bool SaveScreenBmp(const std::string& path, CBitmapRes* overlay);
    bool SaveScreenJpg(const std::string& path, CBitmapRes* overlay);
    static ScreenCaptureFn SetScreenCapture(ScreenCaptureFn capture);
    // Called at the start of every DrawFrame, while the frame's lists are still full
    // (tests read what a frame queued); null removes it.
    using FrameListener = void (*)(const CRenderer& renderer, void* context);
    static void SetFrameListener(FrameListener listener, void* context);

    // The frame overlays, queued once per game frame after DrawFrame: the hourly notice
    // (service type 0) and, on two-team worlds, the team emblems and scores.
    void DrawOverlays();
    void DrawGameGradeNotice();
    void DrawTeamScores();

    // Read access.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetHalfWidth() const { return m_halfWidth; }
    int GetHalfHeight() const { return m_halfHeight; }
    float GetFocalX() const { return m_focalX; }
    float GetFocalY() const { return m_focalY; }
    float GetFarSlopeX() const { return m_farSlopeX; }
    float GetFarSlopeY() const { return m_farSlopeY; }
    float GetAspect() const { return m_aspect; }
    int GetPixelKind() const { return m_pixelKind; }
    IDirect3DDevice7* GetDevice() const { return m_device; }
    int GetDeviceWidth() const { return m_deviceWidth; }
    int GetDeviceHeight() const { return m_deviceHeight; }
    float GetGuardBandLeft() const { return m_guardLeft; }
    float GetGuardBandRight() const { return m_guardRight; }
    float GetGuardBandTop() const { return m_guardTop; }
    float GetGuardBandBottom() const { return m_guardBottom; }
    int GetFrameCount() const { return m_frameCount; }
    int GetFramesPerSecond() const { return m_framesPerSecond; }
    int GetBackBufferBits() const { return m_backBufferBits; }
    LONG GetBackBufferPitch() const { return m_backBufferPitch; }
    int IsFogEnabled() const { return m_fogEnabled; }
    int IsVertexFog() const { return m_vertexFog; }
    // The single-texture lists, by List. The vertex fog of queued triangles is written
    // when the frame is drawn, before the frame listener reads them.
    const std::vector<Entry>* GetLists() const { return m_lists; }
    // The two-texture and model lists, by TwoTexList and ModelList.
    const std::vector<CMultiTexPrim*>* GetTwoTexLists() const { return m_twoTexLists; }
    const std::vector<CModelPrim*>* GetModelLists() const { return m_modelLists; }
    const CRecordPool<CRenderPrim>& GetPrimitivePool() const { return m_primPool; }
    const CRecordPool<CScreenQuad>& GetScreenQuadPool() const { return m_quadPool; }
    const CRecordPool<CMultiTexQuad>& GetMultiTexQuadPool() const { return m_multiQuadPool; }
    const CVertexArena& GetVertexArena() const { return m_vertexArena; }

private:
    void ApplyFogSetup();
    void BindTexture0(CTexture* texture);
    void BindTexture1(CTexture* texture);
    void UnbindTexture1();
    void DrawEntry(const CRenderPrim* prim);
    void DrawList(List list);
    void DrawBlendList(List list);
    void DrawTwoTexList(TwoTexList list, bool bindAlways);
    void DrawModelList(ModelList list);
    void SortLists();
    void DrawGround();
    void DrawTwoTexTranslucent();
    void RefreshBackBufferDesc();
    void SetRS(DWORD state, DWORD value);
    void SetTSS(DWORD stage, DWORD state, DWORD value);
    DWORD GetRS(DWORD state);

    // Projection.
    int m_width = 0;
    int m_height = 0;
    int m_halfWidth = 0;
    int m_halfHeight = 0;
    int m_centerX = 0;
    int m_centerY = 0;
    float m_focalX = 0.0f;
    float m_focalY = 0.0f;
    float m_farSlopeX = 0.0f;
    float m_farSlopeY = 0.0f;
    float m_aspect = 0.0f;
    float m_xScale = 0.0f;
    float m_yScale = 0.0f;

    float m_eyeDirection[3] = {0.0f, 0.0f, 1.0f};

    // Frame counter and back buffer.
    int m_frameCount = 0;
    int m_framesThisSecond = 0;
    DWORD m_secondStart = 0;
    int m_framesPerSecond = 0;
    int m_backBufferBits = 0;
    void* m_backBufferPointer = nullptr;
    LONG m_backBufferPitch = 0;

    // Fog.
    int m_fogEnabled = 0;
    DWORD m_fogDirty = 0;
    int m_vertexFog = 0;
    // Queued triangles whose vertex fog is not written yet: runs of consecutive blocks,
    // written together once there are a few (still in the cache) and when the frame is
    // drawn, before its lists are read.
    std::vector<TriangleRun> m_pendingFog;
    static constexpr std::size_t kFogBatchRuns = 16; // a quad's two triangles are one run
    void WritePendingFog();

    // Device.
    CTexture* m_curTexture0 = nullptr;
    CTexture* m_curTexture1 = nullptr;
    bool m_texture0Known = false; // the device's bound textures are the remembered ones
    bool m_texture1Known = false;
    float m_guardLeft = 0.0f;
    float m_guardRight = 0.0f;
    float m_guardTop = 0.0f;
    float m_guardBottom = 0.0f;
    DWORD m_backgroundColor = 0;
    IDirect3DDevice7* m_device = nullptr;
    int m_deviceWidth = 0;
    int m_deviceHeight = 0;
    int m_pixelKind = 0;

    // Frame lists and storage.
    std::vector<Entry> m_lists[kListCount];
    std::vector<CMultiTexPrim*> m_twoTexLists[kTwoTexListCount];
    std::vector<CModelPrim*> m_modelLists[kModelListCount];
    CRecordPool<CRenderPrim> m_primPool;
    CRecordPool<CScreenQuad> m_quadPool;
    CRecordPool<CMultiTexQuad> m_multiQuadPool;
    CVertexArena m_vertexArena;
    std::unique_ptr<CSpriteImageCache> m_spriteCache;
};

// Depth-buffer value of a vertex from its rhw: 0 at the near plane (10), 1 at the far plane (1,500).
float ComputeDepthFromRhw(float rhw);
// The specular word that carries the vertex fog factor of each vertex's rhw in its alpha
// byte (colour bytes 0), from g_fogParams, written four at a time.
void WriteVertexFog(CScreenVertex* vertices, int count);
void WriteVertexFog(CScreenVertex2* vertices, int count);
// The same for the three vertices of every triangle block of the runs.
void WriteTriangleFog(const TriangleRun* runs, std::size_t count);

// The one renderer, made by C3dDevice::CreateRenderer; null before.
extern CRenderer* g_renderer;
