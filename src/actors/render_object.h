// A world object drawn from sprites: a place and a facing in the world, a sprite and an
// action resource, a colour, and an animation clock that turns elapsed time into the
// frame of the current action. Layers are drawn as camera-facing quads with the
// decorations the visual-effect flags switch on; three timed special motions and the
// frames' event sounds ride on the clock.
#pragma once

#include <functional>
#include <string>

#include "actors/game_object.h"
#include "actors/instant_var.h"
#include "actors/sprite_quad.h"
#include "foundation/3d_vector.h"
#include "platform/win32/win_types.h"

class CActRes;
class CSprRes;
struct CActClip;

// Visual-effect flags of m_effectFlags.
enum : DWORD {
    EF_ADDITIVE = 0x1,
    EF_BLUE_OUTLINE = 0x2,
    EF_PULSE = 0x8,
    EF_SHRINK = 0x10,
    EF_SQUASH = 0x20,
    EF_SPIN = 0x40,
    EF_JUMP = 0x80,
    EF_TINT_FLASH = 0x100,
    EF_SPREAD = 0x200,
    EF_GROW = 0x400,
    EF_OUTLINE_FADE = 0x800,
    EF_SHIFTED = 0x1000,
    EF_JITTER = 0x2000,
    EF_BLUE_FLASH = 0x4000,
    EF_RED_FLASH = 0x40000,
    EF_GREEN_OUTLINE = 0x80000,
    EF_TURN60 = 0x100000,
};

// Render flags of the quads.
enum {
    RF_LAYER = 0x101,
    RF_TRANSLUCENT = 1,
    RF_ADDITIVE = 5,
    RF_SHIFTED = 0x201,
};

// The job whose sprite draws nothing below itself (no shadow, a slightly deeper body).
constexpr int kFlatJob = 565;
// The job whose name gives every render object its default NPC sprite.
constexpr int kDefaultSpriteJob = 46;
// The act file state 45 counts its frames on ("인간족\몸통\여\아크비숍_여2.Act").
extern const char* const kState45ActName;

// Degrees: dir x 45 + 180.
float DirIndexToAngle(int dir);
// The facing from (x1, z1) towards (x2, z2), in [0, 360).
float GetAngleBetween(float x1, float z1, float x2, float z2);
// The replay's motion-delay factor while a replay plays back, else 0 (none).
float ReplayMotionDelayFactor();

class CRenderObject : public CGameObject {
public:
    CRenderObject();
    // Unlocks both resources and clears the scratch values.
    ~CRenderObject() override;

    // A bare render object finishes after one step.
    bool OnProcess() override;
    // Shadow, then body, when visible.
    void Render(const C3dMatrix& view) override;

    // Slot 5: actors add their box to the pick tree.
    virtual void AddPickingInfo(const CScreenBox& box, float x, float y);
    virtual void SetScreenPos(float x, float y);
    virtual void SetActIndex(int act, int ignored, int mode);
    virtual void ProcessMotion();
    virtual bool CalcLayerRect(int fixedIndex, int orderIndex, float scale, const CActClip& clip, float sx, float sy,
                               const C3dVector& viewPos, float shift, float& bottomDepth, float& topDepth,
                               const CSprImage* image, CSpriteQuad& quad, CLayerRect& rect, DWORD& color, int extraX,
                               int extraY, bool fixedSlope);
    // The screen quad of one clip drawn as layer `index` with its image from the sprite;
    // false for an empty clip or one that shows nothing.
    bool CalcClipQuad(int index, float scale, const CActClip& clip, float sx, float sy, const C3dVector& viewPos,
                      float shift, const CSprRes& spr, CSpriteQuad& quad, CLayerRect* rect = nullptr, int extraX = 0,
                      int extraY = 0);
    virtual void RenderShiftedCopies(const CSpriteQuad& quad, const DWORD* palette, float step);
    virtual void RenderSpreadCopies(const CSpriteQuad& quad, const DWORD* palette, int layerFlag);
    virtual void JitterRect(CSpriteQuad& quad);

    // Resources. A missing file leaves the reference null.
    void SetSprite(const char* name);
    void SetAction(const char* name);
    CSprRes* GetSprRes() const { return m_sprRes; }
    CActRes* GetActRes() const { return m_actRes; }
    const char* GetSprName() const;
    const char* GetActName() const;

    // -1 keeps a component.
    void SetColor(int a, int r, int g, int b);
    void LookAt(float x, float z);
    float DistanceTo(float x, float z) const;
    float DistanceTo3D(float x, float y, float z) const;
    int GetDirIndexRounded(float angle, bool rounded);
    // The local player's place for its own id, else the actor's; false (with the point
    // mirrored through this object) when there is no such actor.
    bool GetTargetPos(int id, C3dVector& out) const;
    float GetMotionTicks() const;
    void ScaleFrameDelay(float factor);
    void SetMotionEndIn(DWORD ms);
    void PlayFrameSounds();
    void GetGroundLight(float& r, float& g, float& b) const;

    // Drawing.
    void DrawShadow(const C3dMatrix& view, float scale);
    void DrawBody(const C3dMatrix& view, bool eventLook);
    void DrawLayerEffects(CSpriteQuad& quad, const CActClip& clip, const CLayerRect& rect, float shift,
                          const DWORD* palette, int& renderFlag);
    void DrawPulseCopy(const CSpriteQuad& quad, const DWORD* palette);
    void DrawFlashCopies(const CSpriteQuad& quad, const DWORD* palette);
    void DrawTintFlash(const CSpriteQuad& quad, const DWORD* palette);
    void DrawSpriteQuad(const CSpriteQuad& quad, const DWORD* palette, int renderFlag);
    void ApplyScaleEffects(float& scale) const;
    void ApplySquashJump(float& top, float& bottom);
    float GetSpinAngle() const;

    // The random numbers of the jitter, squash and hit decorations: start-up installs the
    // shared rand() sequence, tests fix them; with no source the numbers are 0.
    static void SetRandomSource(std::function<int()> source);
    static int Random();

    C3dVector m_pos{0.0f, 0.0f, 0.0f}; // x and z on the ground, y the height
    std::string m_paletteName;
    int m_baseAction = 0;
    int m_curAction = 0;
    int m_curFrame = 0;
    int m_soundAction = 0;
    int m_soundFrame = 0;
    int m_useCustomPalette = 0;
    float m_angle = 0.0f;
    float m_scale = 1.0f;
    float m_shadowScale = 1.0f;
    float m_frameDelay = 1.0f;
    float m_screenScale = 1.0f;
    float m_loopLimit = 1.0f;
    float m_speedFactor = 1.0f;
    float m_attackSpeedFactor = 1.0f;
    int m_motionMode = 0; // 0 loop, 1 play once, other: frame held
    int m_state = 0;
    int m_prevState = 0;
    int m_xOffset = 0;
    int m_rotation = 0;
    int m_depthBias = 0;
    DWORD m_colorOverride = 0xFFFF0000; // 0xFFFF0000: none
    DWORD m_createTime;
    DWORD m_motionStartTime;
    BYTE m_savedColor[4] = {}; // alpha, red, green, blue
    BYTE m_tintColor[4] = {};
    DWORD m_color = 0xFFFFFFFF;
    BYTE m_isLying = 0;
    BYTE m_isMotionFinished = 0;
    BYTE m_isMotionFrozen = 0;
    BYTE m_useColorOverride = 0;
    BYTE m_isVisible = 1;
    BYTE m_isShown = 1;
    BYTE m_isOnTop = 0;
    BYTE m_isTinted = 0;
    BYTE m_hasShadow = 0;
    BYTE m_collectBounds = 0;
    int m_isPlayerChar = 0;
    int m_screenX = 0;
    int m_screenY = 0;

    // The special motions: a single frame range or a sequence of five (act, frame) steps.
    BYTE m_spAction = 0;
    BYTE m_spFrame = 0;
    BYTE m_seqAction[5] = {};
    BYTE m_seqFrame[5] = {};
    BYTE m_spLast = 0;
    BYTE m_spTickDiv = 10;
    BYTE m_spEndAction = 0;
    BYTE m_spEndFrame = 0;
    BYTE m_spStep = 0;
    int m_spActive = 0;
    int m_spLoop = 0;
    int m_spTimed = 0;
    int m_spEnded = 0;
    int m_seqActive = 0;
    int m_spTick = 0;
    DWORD m_spEndTime = 0;

    DWORD m_effectFlags = 0;
    // Set when the body is drawn; the next ticked step of one of its effects then clears
    // m_effectFlags, which the running effects set again on every tick they apply.
    int m_wasRendered = 1;
    // Counters of the visual effects: the phase the effects write, the outline alpha,
    // the pulse and spread cycles, the two scale counters, the flash counter and the
    // breathing angle and amplitude.
    SHORT m_effectPhase = 0;
    BYTE m_outlineAlpha = 0;
    BYTE m_pulseCounter = 0;
    BYTE m_spreadCounter = 0;
    BYTE m_scaleCounterA = 0;
    BYTE m_scaleCounterB = 0;
    BYTE m_flashCounter = 0;
    // The value effects write with the 0x8000 flag.
    BYTE m_effectParam7 = 0;

    CSprRes* m_sprRes = nullptr; // locked while held
    CActRes* m_actRes = nullptr; // locked while held
    int m_job = 0;
    int m_id = 0; // the server's id of the object
    BYTE m_isPosed = 0;
    // A frame whose first layer is drawn unmirrored (-1: none); the shared act is not changed.
    int m_plainFirstClipFrame = -1;
    CInstantVar m_instantVar;

protected:
    // The frame range and sequence steps of ProcessMotion; false when the normal motion runs.
    bool ShowSpecialPose(int endAction, int endFrame, int dir, int& active);
    bool ProcessSequence(int dir);
    bool ProcessSpecialRange(int dir);
    void ProcessNormalMotion(const CActRes& act, float ticks);
    void PlayFrameSound(int frame);
    // The layers of the current motion; true when any was drawn.
    bool DrawLayers(const CActRes& act, const CSprRes& spr, const C3dMatrix& view, CScreenBox& box, float& sx,
                    float& sy);
};

// The camera values of this frame, as the camera and the renderer published them.
CSpriteCamera GetSpriteCamera();
