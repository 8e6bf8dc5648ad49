// One drawn element of a skill effect: a world object that follows its owner effect,
// steps itself once per logic tick by its primitive id and draws itself by the same id
// into its own triangle records. The effect creates it (CTesEffect::LaunchPrim), sets
// its parameters and leaves it alone; it ends after its lifetime, when its routine says
// so, or at the step after its owner has gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "actors/render_object.h"
#include "effects/primitives/prim_draw_style.h"
#include "effects/primitives/prim_triangle_block.h"
#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"
#include "graphics/render_prim.h"

class CGameActor;
class CTesEffect;
class CTexture;

// Messages between an effect and its primitives.
enum {
    EM_OWNER_GONE = 24, // the receiver's owner is gone
    EM_DROP_PRIMS = 25, // a1 != 0: let every primitive go; a1 == 0: forget the sender
};

// One part record: a point of a trail or one sprite of a spray.
struct PrimPart {
    C3dVector pos;
    C3dVector corner[4];
    float scale;
    float size;
    float angle;
    C3dMatrix matrix;
    int red, green, blue;
    float alpha;
    std::uint32_t color;
};

// One element of the element primitives (a ring, a card, a drop, a beam).
struct PrimScratch {
    std::uint8_t kind;
    std::int16_t alpha;
    std::int16_t param;
    std::int16_t arc;
    float height;
    std::int32_t tick;
    std::int16_t angle;
    float values[21];
    std::uint8_t flags[21];
    std::int16_t tilt;
    float radius;
    C3dVector points[4];
};

// An element takes part while its kind is 1.
inline bool InUse(const PrimScratch& element) { return element.kind == 1; }

class CEffectPrim : public CRenderObject {
public:
    static constexpr int kPrimIdCount = 173;
    static constexpr int kMaxParts = 50;
    static constexpr int kTriangleCount = 512;
    // The quad drawers take no quad once this many triangles are in use.
    static constexpr int kTriangleLimit = 510;

    // Primitives come from a pool of blocks that ended primitives give back (each is
    // large); null when no memory is left.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, std::size_t size) noexcept;
    // The blocks waiting for reuse, and giving them back to the heap (the world does when
    // it leaves a map: every primitive has ended then).
    static std::vector<void*>& BlockPool();
    static void ReleasePool();

    CEffectPrim();
    // Tells a still-present owner to forget this primitive, then frees the textures.
    ~CEffectPrim() override;

    // Joins the owner effect at its current place; the offset adds to m_offset.
    void Attach(CTesEffect* master, int primId, const C3dVector& offset);
    // One step; false ends the primitive.
    bool OnProcess() override;
    void Render(const C3dMatrix& view) override;
    virtual int HandleMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t a4);
    // Whether the effects switch, the owner's force flag and the owner's actor let it show.
    bool ShouldRender() const;

    // Texture slot `slot` of m_texList, or null (the blank texture) outside it or empty.
    CTexture* GetTexSlot(int slot) const;
    // Gives the primitive a texture list of m_frameCount slots (slot 0 the named texture).
    void SetTexList(CTexture* first);

    // ---- Shared operations ----
    // Every part record takes the object's place, shape, colour and alpha.
    void InitParts();
    // Moves the trail one place: part 0 takes the object, older parts fade and shrink.
    void ShiftTrail();
    // Copies the primitive's place, shape and alpha into one part, with the packed colour.
    void CopyStateToPart(PrimPart& part, std::uint32_t color) const;
    // One tick of opacity (keys, ping-pong, fades), then m_color.
    void UpdateAlpha();
    // One frame step of the held action or of m_texList; false when a non-looping
    // animation ran out.
    bool AdvanceSpriteFrame();
    bool AdvanceTexFrame();
    // `n` triangle records from *count on, or null once kTriangleLimit records are in use
    // (or the records would not fit); *count moves on by n.
    PrimTriangle* TakeTriangles(int* count, int n);
    // One textured quad (p0..p3) in two triangles, drawn in the given style.
    void DrawQuad(int* count, int alpha, const C3dVector (&corners)[4], const C3dMatrix& view,
                  const PrimQuadStyle& style);
    // The same with the arguments one by one.
    void DrawBillboard(int* count, int alpha, C3dVector p0, C3dVector p1, C3dVector p2, C3dVector p3,
                       const C3dMatrix* view, int blend, int slot, bool absolute, int red, int green, int blue,
                       float vBottom, float vTop, float uLeft, float uRight, int depthMode);
    // One segment of a ring band; colour and blend from the colour scheme (int)m_curSize.
    void DrawBandSegment(int* count, int segment, int alpha, std::uint32_t unused, C3dVector p0, C3dVector p1,
                         C3dVector p2, C3dVector p3, const C3dMatrix* view, int slot);
    // The same band quad with its own colour; blend 0 adds, any other blends by alpha.
    void DrawBandSegmentColored(int* count, int segment, int alpha, C3dVector p0, C3dVector p1, C3dVector p2,
                                C3dVector p3, const C3dMatrix* view, int blend, int red, int green, int blue);
    // A flat rectangle at height y from (x, z) to (x + width, z + depth), turned to the camera.
    void DrawFlatRect(int* count, int alpha, float x, float z, float y, float width, float depth, const C3dMatrix* view,
                      int slot, int red, int green, int blue);
    // World triangles in the next records, projected through the view, in one colour and
    // texture, handed over with the list flags (and the blend, when given); false and
    // nothing drawn once the records would run out.
    bool DrawWorldTriangles(int* count, const C3dMatrix& view, const PrimWorldTri* tris, int n, std::uint32_t color,
                            CTexture* texture, int listFlags, const PrimBlendFactors* blend = nullptr);
    // One screen-space triangle (depth 0.000001, rhw 0.999999) in the next record.
    void DrawScreenTriangle(int* count, const PrimScreenPoint (&points)[3], CTexture* texture);

    // ---- Element mechanics ----
    // m_pos = the owner effect's place.
    void FollowMaster();
    // The camera's yaw into m_scratch[0].param and its pitch into m_scratch[1].param.
    void FaceCameraAngles();
    // The camera's yaw (360 - longitude); false without a camera.
    static bool ViewYaw(int* yaw);
    // The owner's colour override (components not -1) laid over a colour.
    void ApplyColorOverride(int& red, int& green, int& blue) const;

    // ---- Screen-space ids 0 to 4 and 19 ----
    bool ProcessScreenMover();
    bool ProcessScreenOrbiter();
    bool ProcessScreenWedge();
    bool ProcessScreenRing();
    void RenderScreenQuad(const C3dMatrix& view);
    void RenderScreenKite(const C3dMatrix& view);
    void RenderScreenWedge(const C3dMatrix& view);
    void RenderScreenRing(const C3dMatrix& view);

    // ---- Sprite particles, ids 5 to 8 and 21 ----
    bool ProcessSpriteMover();
    bool ProcessSpriteMoverFixed();
    bool ProcessSpriteBouncer();
    bool ProcessSpriteOrbiter();
    bool ProcessSpriteSpiral();
    void RenderSpriteParts(const C3dMatrix& view);

    // ---- Bolts and cards, ids 15, 16 and 22 ----
    bool ProcessBolt();
    bool ProcessBoltFixed();
    void RenderBeamCard(const C3dMatrix& view);
    void RenderCrossCards(const C3dMatrix& view);
    void RenderScreenCard(const C3dMatrix& view);

    // ---- Travelling ring, column and streak, ids 12, 13, 18 and 20 ----
    bool ProcessTravellingRing();
    bool ProcessRisingColumn();
    bool ProcessRisingColumnPlain();
    void RenderRingParts(const C3dMatrix& view);
    void RenderColumn(const C3dMatrix& view);
    void RenderFallingStreak(const C3dMatrix& view);

    // ---- Pyramid, helix ribbon and sphere, ids 9, 10, 11 and 14 ----
    bool ProcessPyramidMover();
    bool ProcessHelixRibbon();
    bool ProcessSphere();
    void RenderPyramid(const C3dMatrix& view);
    void RenderCornerQuads(const C3dMatrix& view);
    void RenderSphere(const C3dMatrix& view);

    // ---- Ring bands, ids 23 to 25, and the band drawers ----
    bool ProcessRisingRings();
    bool ProcessWavingRings();
    bool ProcessPulsingRings();
    void RenderRingBands(const C3dMatrix& view);
    void RenderQuadrantBand(const C3dMatrix& view);
    void RenderRing10(const C3dMatrix& view);
    void RenderRaisedRing(const C3dMatrix& view);

    // ---- Band rings: rising, pulsing and quadrant rings (30, 31, 34, 36, 50, 57) ----
    bool ProcessRisingRing();
    bool ProcessSpreadRing();
    bool ProcessRisingRingSlow();
    bool ProcessBreathingRing();
    bool ProcessSwellRing();
    bool ProcessQuadrantBand();

    // ---- Band rings: walls, ripples, shock rings and funnels (41, 60, 62, 63, 65, 110) ----
    bool ProcessWallRing();
    bool ProcessRippleRing();
    bool ProcessOpeningArc();
    bool ProcessShockRing();
    bool ProcessFunnelRing();

    // ---- Flat decals, ground bars, tubes and blades (26, 28, 39, 44, 55, 56, 66, 67) ----
    bool ProcessSpinDecal();
    bool ProcessWobbleDecal();
    bool ProcessModeDecal();
    bool ProcessFadingDecal();
    bool ProcessFlatRect();
    bool ProcessGroundBar();
    bool ProcessPentaTube();
    bool ProcessBlade();
    void RenderSquareDecal(const C3dMatrix& view);
    void RenderFlatRect(const C3dMatrix& view);
    void RenderGroundBar(const C3dMatrix& view);
    void RenderPentaTube(const C3dMatrix& view);
    void RenderBlade(const C3dMatrix& view);

    // ---- Drops (27, 29) ----
    bool ProcessFountain();
    bool ProcessCircleDrops();
    void RenderFountain(const C3dMatrix& view);
    void RenderCircleDrops(const C3dMatrix& view);

    // ---- Flying cards (33, 42, 45, 47, 49, 53, 58, 59) ----
    bool ProcessFloatingCards();
    bool ProcessBoomerangCard();
    bool ProcessScatterCards();
    bool ProcessHoverCard();
    bool ProcessRisingCards();
    bool ProcessThrownCard();
    bool ProcessStillCard();
    bool ProcessBurstCards();
    void RenderCard(const C3dMatrix& view);

    // ---- Orbiting sprites, sphere cards, sparks, rays and shells (35, 43, 52, 54, 61, 99) ----
    bool ProcessOrbitSprites();
    bool ProcessSphereCard();
    bool ProcessBurstSparks();
    bool ProcessLightRays();
    bool ProcessCardShell();
    // The orbiting sprites at `size` times their half-size, in the given colour.
    void RenderOrbitSprites(const C3dMatrix& view, float size, int red, int green, int blue);
    void RenderSphereCard(const C3dMatrix& view);
    void RenderBurstSparks(const C3dMatrix& view);
    void RenderLightRays(const C3dMatrix& view);
    void RenderCardShell(const C3dMatrix& view);

    // ---- Boxes, beams and light curtains (37, 38, 48, 64) ----
    bool ProcessLightBox();
    bool ProcessTintBox();
    bool ProcessTargetBeam();
    bool ProcessCurtain();
    void RenderLightBox(const C3dMatrix& view);
    void RenderTintBox(const C3dMatrix& view);
    void RenderTargetBeam(const C3dMatrix& view);
    void RenderCurtain(const C3dMatrix& view);

    // ---- Sprites placed by element 0 (40, 46, 51) ----
    bool ProcessFallingSprite();
    bool ProcessPointSprite();
    bool ProcessAnchoredSprite();

    // ---- Glow orb (32) ----
    bool ProcessGlowOrb();
    void RenderGlowOrb(const C3dMatrix& view);

    // ---- Camera-facing tiers, panels and tile grids (68, 71, 72, 172) ----
    bool ProcessTierFrames();
    bool ProcessDarkPanel();
    bool ProcessTileGrid();
    void RenderTierFrames(const C3dMatrix& view);
    void RenderDarkPanel(const C3dMatrix& view);
    void RenderTileGrid(const C3dMatrix& view);

    // ---- Camera-facing squares (82, 94, 95, 96; the twinkles of 99) ----
    bool ProcessKindSquare();
    bool ProcessFadingSquare();
    bool ProcessLobbedSquare();
    bool ProcessRisingSquares();
    void RenderKindSquare(const C3dMatrix& view);
    void RenderLobbedSquare(const C3dMatrix& view);
    void RenderRisingSquares(const C3dMatrix& view);
    void RenderTwinkles(const C3dMatrix& view);

    // ---- Band rings, tilted ribbons and the rainbow (73, 74, 77, 91, 93) ----
    bool ProcessFlashRing();
    bool ProcessHeightBand();
    bool ProcessSpinRibbon();
    bool ProcessTumbleRibbon();
    bool ProcessRainbow();
    void RenderLowBand(const C3dMatrix& view);
    void RenderLayeredBand(const C3dMatrix& view);
    void RenderTiltedRibbon(const C3dMatrix& view);
    void RenderRainbow(const C3dMatrix& view);

    // ---- Tubes and trails (69, 70, 100, 101, 102) ----
    bool ProcessBeamTube();
    bool ProcessBounceTrail();
    bool ProcessArcTrail();
    bool ProcessArcBolt();
    bool ProcessWaveBeam();
    void RenderBeamTube(const C3dMatrix& view);
    void RenderBounceTrail(const C3dMatrix& view);
    void RenderArcTrail(const C3dMatrix& view);
    void RenderArcBolt(const C3dMatrix& view);
    void RenderWaveBeam(const C3dMatrix& view);
    // The three quads of a tube segment from a to b (ids 70, 100, 101, 102).
    void DrawTubeSegment(int* count, const C3dMatrix& view, const C3dVector& a, const C3dVector& b, float radius,
                         float lift, int alpha, const PrimQuadStyle& style);

    // ---- Rays, ground blades, ray fans and standing diamonds (75, 81, 89, 98) ----
    bool ProcessGroundBlades();
    bool ProcessSphereRays();
    bool ProcessRayFan();
    bool ProcessStandingDiamond();
    void RenderGroundBlades(const C3dMatrix& view);
    void RenderSphereRays(const C3dMatrix& view);
    void RenderRayFan(const C3dMatrix& view);
    void RenderStandingDiamond(const C3dMatrix& view);

    // ---- Wings, falling tiles and flakes (76, 78, 86, 92) ----
    bool ProcessWings();
    bool ProcessFallingTiles();
    bool ProcessAimedFlakes();
    bool ProcessFlyingFlakes();
    void RenderWings(const C3dMatrix& view);
    void RenderTumblingTile(const C3dMatrix& view);
    void RenderFlatFlake(const C3dMatrix& view);

    // ---- Pillar, fence, whirlwind and back sphere (79, 90, 103, 104) ----
    bool ProcessPillar();
    bool ProcessFence();
    bool ProcessWhirlwind();
    bool ProcessBackSphere();
    void RenderPillar(const C3dMatrix& view);
    void RenderFence(const C3dMatrix& view);
    void RenderWhirlwind(const C3dMatrix& view);
    void RenderBackSphere(const C3dMatrix& view);

    // ---- Processes drawn by shared renderers (80, 84, 85, 87, 88, 97) ----
    bool ProcessDriftingMotes();
    bool ProcessOrbitSprite();
    bool ProcessRisingSprite();
    bool ProcessFallingAfterimage();
    bool ProcessFlyingAfterimage();
    bool ProcessSwellingDecal();

    // ---- Expanding, arching, closing, jittering, target and colour-cycling band rings and
    // the late wall (107, 108, 113, 118, 121, 137, 139) ----
    bool ProcessExpandingWave();
    bool ProcessArchBand();
    bool ProcessClosingRing();
    bool ProcessJitterRing();
    bool ProcessTargetRing();
    bool ProcessLateWall();
    bool ProcessColorCycleRing();
    void RenderTargetRing(const C3dMatrix& view);
    void RenderDoubleBand(const C3dMatrix& view);

    // ---- Band rings turned to the owner's facing (105, 106) ----
    bool ProcessFacingFunnel();
    bool ProcessFacingShell();
    void RenderFacingFunnel(const C3dMatrix& view);
    void RenderFacingShell(const C3dMatrix& view);

    // ---- Spinning shots, homing shots and the trail spawner (119, 120, 122, 125, 126) ----
    bool ProcessSpinShotBright();
    bool ProcessSpinShotFaint();
    bool ProcessStraightMover();
    bool ProcessCurvingHomer();
    bool ProcessDartingHomer();
    void RenderFlatSpinSquare(const C3dMatrix& view);
    void RenderWheelSquare(const C3dMatrix& view);
    // Draws nothing: launches a skill effect at the mover's place, once per drawn frame.
    void RenderSpawnTrail(const C3dMatrix& view);
    // The actor whose id an element slot holds (the player for the own id), or null.
    static CGameActor* SlotActor(float slot);

    // ---- Camera-facing sparks (109, 111, 115, 138) and wandering wisps (130) ----
    bool ProcessArcSpark();
    bool ProcessDriftShards();
    bool ProcessBurstShards();
    bool ProcessOrbitSpark();
    bool ProcessWisps();
    // Also launches the follower effect on the target actor, once per drawn frame.
    void RenderArcSpark(const C3dMatrix& view);
    void RenderShardTrio(const C3dMatrix& view);
    void RenderOrbitSpark(const C3dMatrix& view);
    void RenderWisps(const C3dMatrix& view);

    // ---- Star streams toward a target point (133, 134) ----
    bool ProcessStarTrail();
    bool ProcessStarStream();
    void RenderStarTrail(const C3dMatrix& view);
    void RenderStarStream(const C3dMatrix& view);

    // ---- Processes drawn by shared renderers (116, 117, 123, 124, 127, 128, 140) ----
    bool ProcessCardStreak();
    bool ProcessStutterMover();
    bool ProcessDriftCards();
    bool ProcessFloatUpSprite();
    bool ProcessDescendingCard();
    bool ProcessFrameCard();
    bool ProcessFrameCardFade();

    // ---- Ground decal circle, spinning box, halo ring and spinning plate (112, 114, 129, 143) ----
    bool ProcessMagicCircle();
    bool ProcessSpinBox();
    bool ProcessHaloRing();
    bool ProcessSpinPlate();
    // Paints 7 x 7 cells of the game mode's ground around the primitive, each twice.
    void RenderMagicCircleDecal(const C3dMatrix& view);
    void RenderSpinBox(const C3dMatrix& view);
    void RenderHaloRing(const C3dMatrix& view);
    void RenderSpinPlate(const C3dMatrix& view);

    // ---- Nested squares, colour cards, helix, beam and frame panels (131, 132, 136, 141, 142) ----
    bool ProcessNestedSquares();
    bool ProcessColorCards();
    bool ProcessHelix();
    bool ProcessBeam();
    bool ProcessTickOnly();
    void RenderNestedSquares(const C3dMatrix& view);
    void RenderColorCard(const C3dMatrix& view);
    void RenderHelix(const C3dMatrix& view);
    void RenderBeam(const C3dMatrix& view);
    void RenderFramePanels(const C3dMatrix& view);
    // One helix of 36 camera-facing squares of an element at `sizeFactor` times its size.
    void DrawHelixLayer(const C3dMatrix& view, int* count, float sizeFactor, int element, PrimBlend blend, int red,
                        int green, int blue);

    // ---- Arcing lightning tube (135) ----
    bool ProcessArcTube();
    void RenderArcTube(const C3dMatrix& view);

    // ---- Blooming, spinning, drifting, tiered and resting band rings (144, 146, 147, 149, 158, 169) ----
    bool ProcessBloomRing();
    bool ProcessLowBloomRing();
    bool ProcessRestingRing();
    bool ProcessSpinningRing();
    bool ProcessTaperedPulseRing();
    bool ProcessTieredRing();
    void RenderLiftedRing(const C3dMatrix& view);
    void RenderSunkenRing(const C3dMatrix& view);
    void RenderDriftingRing(const C3dMatrix& view);
    void RenderSchemeRing(const C3dMatrix& view);

    // ---- Orbiting core with flashing planes (145) and rising spark columns (150) ----
    bool ProcessOrbitingCore();
    void RenderOrbitingCore(const C3dMatrix& view);
    bool ProcessRisingSparks();
    void RenderRisingSparks(const C3dMatrix& view);

    // ---- Wandering flare pairs (155, 170) and the circling effect emitter (151) ----
    bool ProcessFlarePair();
    bool ProcessFlarePairWide();
    void RenderFlarePair(const C3dMatrix& view);
    bool ProcessCirclingEmitter();
    // Draws nothing: makes the target actor launch an effect at the circling point, once
    // per drawn frame.
    void RenderCirclingEmitter(const C3dMatrix& view);

    // ---- Glowing shard above the owner (156) ----
    bool ProcessGlowShard();
    void RenderGlowShard(const C3dMatrix& view);

    // ---- Heading blades, needles, chevron trains and streaks (154, 159, 162 to 165) ----
    bool ProcessWingFlash();
    bool ProcessHomingStreak();
    bool ProcessNeedleTicks();
    bool ProcessBladeFrames();
    bool ProcessChevronTrain();
    bool ProcessCurvedChevrons();
    void RenderTwinWings(const C3dMatrix& view);
    void RenderStreak(const C3dMatrix& view);
    void RenderNeedle(const C3dMatrix& view);
    void RenderFanBlade(const C3dMatrix& view);
    void RenderChevronTrain(const C3dMatrix& view);
    void RenderCurvedChevrons(const C3dMatrix& view);

    // ---- Falling flakes, hanging markers and the floating orb (157, 160, 171) ----
    bool ProcessFallingFlakes();
    bool ProcessHangingMarker();
    bool ProcessFloatingOrb();
    void RenderFlakes(const C3dMatrix& view);
    void RenderHangingMarker(const C3dMatrix& view);
    void RenderFloatingOrb(const C3dMatrix& view);

    // ---- Sweeping band and cross-fading ground square (166, 148) ----
    bool ProcessSweepScroll();
    bool ProcessCrossfadeSquare();
    void RenderSweepBand(const C3dMatrix& view);
    void RenderCrossfadeSquare(const C3dMatrix& view);

    // ---- Sprite afterimages, outlines and ground sprites (152, 153, 167, 168) ----
    bool ProcessAfterimages();
    bool ProcessAuraFade();
    bool ProcessDriftingSpriteMover();
    bool ProcessGroundSprite();
    void RenderAfterimages(const C3dMatrix& view);
    void RenderAuraOutline(const C3dMatrix& view);
    void RenderDriftingSprite(const C3dMatrix& view);
    void RenderGroundSprite(const C3dMatrix& view);

    // ---- Twin spinning decals (161) and the screen tint (172) ----
    bool ProcessTwinSpinDecal();
    void RenderScreenTint(const C3dMatrix& view);

    // Fields, in the order the routines know them. m_pos, m_curAction, m_curFrame (the
    // frame index), m_isVisible and the facing CRenderObject::m_angle are the base's. The
    // fields every step reads (owner, id, counter, lifetime, then the elements) sit
    // together at the front, so that a step touches few memory lines.
    std::int32_t m_isSwitched = 0;
    std::int32_t m_subMode = 0;
    CTesEffect* m_master = nullptr;
    std::int32_t m_primId = 0;
    std::int32_t m_stateCnt = 0;
    std::int32_t m_duration = 100;
    PrimScratch m_scratch[4];
    CTexture** m_texList = nullptr; // owned, m_texCount slots
    int m_texCount = 0;
    std::int32_t m_reachedTarget = 0;
    std::int32_t m_alphaSpeedKeyed = 0;
    std::int32_t m_alphaKeyed = 0;
    std::int32_t m_scaleSpeedKeyed = 0;
    std::int32_t m_isFadingWithMaster = 0;
    C3dMatrix m_matrix;
    C3dMatrix m_matrix2;
    std::uint32_t m_color = 0xFFFFFFFF;
    std::int32_t m_renderFlag = 1;
    std::int32_t m_flipPeriod = 0;
    std::int32_t m_randPeriod = 0;
    std::int32_t m_keyIndex = 0;
    std::uint32_t m_flags = 0;
    std::int32_t m_frameDelay = 4;
    std::int32_t m_moveStart = -1;
    std::int32_t m_fadeOutStart = -1;
    std::int32_t m_partCount = 1;
    std::int32_t m_switchFrame = -1;
    std::int32_t m_frameCount = 1;
    std::int32_t m_playSound = 0;
    std::int32_t m_colorHoldTicks = 0;
    std::int32_t m_colorTickCnt = 0;
    std::int32_t m_red = 255, m_green = 255, m_blue = 255;
    std::int32_t m_redSpeed = 0, m_greenSpeed = 0, m_blueSpeed = 0;
    std::uint8_t m_isLoop = 1;
    std::vector<float> m_keyFrames;
    std::vector<float> m_keyValues;
    std::vector<float> m_keyMaxValues;
    float m_size = 36.0f;
    C3dVector m_forward{0.0f, 0.0f, 0.0f};
    float m_switchA = 0.0001f, m_switchB = 0.0001f;
    C3dVector m_switchStep{0.0f, 0.0f, 0.0f};
    C3dVector m_switchVelocity{0.0f, 0.0f, 0.0f};
    float m_dist = 0.0f, m_distSpeed = 0.0f;
    float m_switchC = 0.0001f, m_switchD = 0.0001f, m_switchE = 0.0001f, m_switchF = 0.0001f;
    float m_alphaMax = 254.0f, m_alphaMin = 0.0f;
    float m_vScroll0 = 0.0f, m_vScroll1 = 1.0f;
    float m_riseSpeed = 0.0f, m_riseAccel = 0.0f;
    float m_maxSize = 0.0f, m_maxSize2 = 0.0f;
    float m_maxSizeSpeed = 0.0f, m_maxSize2Speed = 0.0f, m_maxSizeAccel = 0.0f, m_maxSize2Accel = 0.0f;
    float m_angle = 0.0f, m_angle2 = 0.0f, m_angle3 = 0.0f; // heading, elevation, roll (not the facing)
    float m_curSize = 1.0f, m_curSizeSpeed = 0.0f, m_curSizeAccel = 0.0f;
    float m_alpha = 254.0f, m_alphaSpeed = 0.0f;
    float m_fadeFactor = 1.0f;
    float m_angleSpeed = 0.0f, m_angle2Speed = 0.0f, m_angle3Speed = 0.0f;
    float m_angleAccel = 0.0f, m_angle2Accel = 0.0f, m_angle3Accel = 0.0f;
    float m_scale = 0.0f, m_scaleSpeed = 0.0f, m_scaleAccel = 0.0f; // a growing length
    float m_width = 0.0f, m_widthSpeed = 0.0f, m_widthAccel = 0.0f;
    float m_height = 0.0f, m_heightSpeed = 0.0f, m_heightAccel = 0.0f;
    float m_maxHeight = 100.0f;
    C3dVector m_step{0.0f, 0.0f, 0.0f};
    C3dVector m_basePos{0.0f, 0.0f, 0.0f};
    C3dVector m_offset{0.0f, 0.0f, 0.0f};
    C3dVector m_posOffset{0.0f, 0.0f, 0.0f};
    C3dVector m_drift{0.0f, 0.0f, 0.0f};
    C3dVector m_velocity{0.0f, 0.0f, 0.0f};
    C3dVector m_corner[4] = {};
    // The ground decal circle's texture, looked up on its first drawing (id 112).
    CTexture* m_circleTexture = nullptr;
    PrimPart m_parts[kMaxParts];
    // Handed to the renderer by address.
    PrimTriangleBlock<kTriangleCount> m_tris;

private:
    // Messages to a primitive go through HandleMsg: the actor form of the call would do
    // nothing, so it does not compile.
    using CRenderObject::SendMsg;
    // The owner-following and the tick test; false when nothing more runs this frame.
    bool PassesNoTickRule();
    // The shared motion of ids 5 and 21, and of ids 15, 16 and 22.
    bool StepSpriteMover(bool fixedBase);
    bool StepBolt(bool fixedBase);
    // The shared step of the columns (13) and the plain mover (18).
    bool StepColumn(bool plain);
    // The rising step of ids 23 and 25 (elements 0 to 2, and element 3 of id 23).
    void RiseBand(PrimScratch& element, int tick);
    // The switch values of the screen movers and the seconds of a status-icon timer.
    void UpdateStatusSeconds();
    void DrawStatusGauges();
    // The camera-facing quad of the offsets around a centre, by the stored view angles.
    void FaceQuad(const C3dVector (&offsets)[4], const C3dVector& centre, C3dVector (&corners)[4]) const;
    // The tail of the sprites placed by element 0: facing, alpha, trail and frame.
    void StepPlacedSprite();
    // The flakes' step, aimed at m_offset on the first tick or not.
    bool StepFlakes(bool aimed);
    // The fence's wall height of one element at its tick.
    void RaiseFenceWall(PrimScratch& element);
    // The heading opposite the owner actor's facing and the side point at `side` (105, 106).
    void FaceOwnerSide(PrimScratch& element, float side) const;
    // The funnel (105) or the shell (106) bands.
    void DrawFacingBands(const C3dMatrix& view, bool shell);
    // Each trail element takes the place, spin and faded alpha of the one ahead (ids 119 to 126).
    void ShiftShotTrail();
    bool StepStraightShot(bool bright);
    bool StepHomer(bool darting);
    void DrawSpinSquares(const C3dMatrix& view, bool wheel);
    // The whole horizontal distance to an element's target point, and the point d along
    // its line (12 above the launch place).
    int StarLineLength(const PrimScratch& element) const;
    C3dVector StarLinePoint(const PrimScratch& element, int d) const;
    // The three copies of a card take the look of the ones ahead, oldest first, 25 alpha
    // fainter and the first copy `firstDrop` fainter; ids 42, 53, 116 and 127 copy the first
    // flag, ids 87 and 97 all four.
    void CopyCardsAhead(int firstDrop, int flagCount);
    // A card's spin: 15 degrees back each tick.
    static void SpinCardBack(PrimScratch& element);
    int m_illegalIdShown = 0;
};

// Ids that stay glued to their owner on frames without a tick.
bool IsGluedPrimId(int primId);
