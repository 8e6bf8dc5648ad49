// A skill or state effect: a world object started by effect id on an owner (an actor, an
// item, a launcher). Each step it runs the routine of its id, which plays sounds, changes
// the owner's look and launches primitives; it ends when its counter reaches its
// duration, when its routine says so or at the step after its owner has gone.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "actors/render_object.h"
#include "effects/particles/str_layer_state.h"
#include "effects/primitives/effect_prim.h"
#include "foundation/3d_vector.h"

class CAbleToMakeEffect;
class CEZeffectRes;

// Messages to an effect (EM_OWNER_GONE and EM_DROP_PRIMS are with the primitive's).
enum {
    EM_SET_VECTORS = 14,         // a1, a2: addresses of the target point and the step vector, or 0
    EM_SET_LEVEL = 44,           // a1: level (at most 50), or 0xFFFF / 0xFFFE with a colour choice in a2
    EM_SET_PARAMS = 46,          // a1: address of four 32-bit words
    EM_SET_DURATION = 80,        // a1: frames
    EM_SET_COLOR_OVERRIDE = 127, // a1, a2, a3: red, green, blue (-1 keeps the primitive's)
    EM_SET_PRIM_MODE = 143,      // a1: 735 to 738; a2: the mode of the primitive being set up
};

class CTesEffect : public CRenderObject {
public:
    static constexpr int kMaxLevel = 50;

    CTesEffect();
    // Lets its primitives go, tells the owner and gives back the animation.
    ~CTesEffect() override;

    // Takes the owner's place and facing, the id's duration and the target point.
    void Init(CAbleToMakeEffect* owner, int effectId, float x, float y, float z);
    // One step; false asks the world to delete the effect.
    bool OnProcess() override;
    void Render(const C3dMatrix& view) override;
    // The routines of the middle (300..373) and high (491 and up) ids.
    virtual bool ProcessMidIds();
    virtual bool ProcessHighIds();
    virtual int HandleMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t a4 = 0);
    virtual int GetDuration() const { return m_duration; }
    virtual void SetDuration(int frames) { m_duration = frames; }
    int GetStateCnt() const { return m_stateCnt; }

    void SetColorOverride(int red, int green, int blue);
    // The older name the actors know.
    void SetParams3(int red, int green, int blue) { SetColorOverride(red, green, blue); }
    void SetForceRender(int flag) { m_forceRender = static_cast<std::uint8_t>(flag != 0); }
    CAbleToMakeEffect* GetOwner() const { return m_owner; }

    // A new primitive of `primId` joined to this effect and listed in the world; null
    // (nothing listed) when there is no world.
    CEffectPrim* LaunchPrim(int primId, C3dVector offset);

    // The effect animation (".str"). Loading holds one lock on the file (given back by
    // the destructor); a missing file leaves no animation.
    void LoadStrFile(const char* name);
    // Starts the play again: layers and the effect's counter back to their first key.
    void ResetStrAnim();
    // Advances every layer to m_stateCnt and anchors the animation at the owner's screen
    // point moved by (x, y); false without an animation or once it has played out.
    bool ProcessStrAnim(float x, float y, float z);
    // One layer's screen quad, queued for the frame.
    void RenderStrLayer(const C3dMatrix& view, int layer);

    // Effect routines of the animation effects (one step each; false ends the effect
    // where the id's entry passes it on).
    bool ProcessStrPlain();
    bool ProcessStrWithSound();
    bool ProcessStrWithQuake();
    bool ProcessStrChanceSound();
    bool ProcessStrHeld();
    bool ProcessStrUnshifted();
    bool ProcessStrStop();
    bool ProcessStrLoop();
    bool ProcessStrAtTarget();
    void ProcessCloaking();

    // The ring launchers: open bands with a column (23, or 25 for the style '!') and the
    // cylinder of four rising rings (30, on the effect's first tick only).
    void LaunchRingPrim(const char* texture, int style);
    void LaunchCylinderPrim(int alphaBase, const char* texture, int style);

    // Routines that launch primitives, one step each; the parameters of a routine that
    // serves several ids come from its table by m_effectId.
    void ProcessCastCircle();
    void ProcessCastCylinder();
    void ProcessHitRing();
    void ProcessHitRingDouble();
    void ProcessHitRingSpray();
    void ProcessSteal();
    bool ProcessCoinShower();
    void ProcessHitFlash(bool tinted);
    void ProcessHitCross();
    void ProcessFireRing();
    void ProcessMindBlast();
    void ProcessSandStorm();
    void ProcessBash();
    bool ProcessSignum();
    void ProcessStatBanner();
    void ProcessEndure();
    void ProcessHealColumn();
    void ProcessHealTriple();
    void ProcessBlessing();
    void ProcessLightPillar();
    void ProcessRingPulse();
    void ProcessRingBurst();
    void ProcessPortalOpen();
    void ProcessPortalReady();
    void ProcessTeleport();
    void ProcessRingFountain();
    void ProcessRingLoop();
    void ProcessPondWater();
    void ProcessDetoxify();
    void ProcessPoisonMist(int variant);
    void ProcessBubbleSlow();
    void ProcessBubbleFast();
    void ProcessWisp();
    void ProcessChimneySmoke();
    void ProcessHolyWater();
    void ProcessPoisonHit();
    void ProcessTorch();
    void ProcessSight();
    void ProcessOrbitLight();
    void ProcessFlameRing();
    void ProcessFireArrow();
    void ProcessIceArrow();
    void ProcessSpiritBolt(int variant);
    void ProcessFireBall();

    // Textured marks, ground patches, light walls, thunder balls and orbit glints; the
    // variant is the effect id, the flag picks the thunder textures.
    void ProcessGroundMark(int variant);
    void ProcessCurseMark();
    void ProcessGroundPatch(int variant);
    void ProcessLightWalls(int variant);
    void ProcessThunderBall();
    void ProcessThunderBurst(int flag);
    bool ProcessOrbitGlints();

    // Ice, blasts, shock rings, light columns and tints, sprite particles, spikes, screen
    // bursts, aimed shots, look-alike copies and the status icon column.
    void ProcessIceBurst();
    void ProcessIceTrail(int variant);
    void ProcessIceWall();
    void ProcessIceShatter();
    bool ProcessGlassWall();
    void ProcessBigBlast();
    void ProcessMagnumBreak();
    void ProcessLockOn();
    void ProcessColourRing();
    void ProcessRingBeat();
    void ProcessTripleRing(int flag);
    bool ProcessMagnumBreakRings();
    void ProcessWaterRings();
    void ProcessHitRingDark();
    void ProcessRingRepeat();
    void LaunchRisingRing(float climbSpeed, int duration);
    void ProcessLightColumn(int kind);
    bool ProcessRisingRingStr(int tick, float climbSpeed, int duration);
    bool ProcessTintAura(const int tint[3], const int sparks[3], bool withSound);
    bool ProcessSprinkle();
    void ProcessArcSparks(int count, const int colour[3]);
    void ProcessPoisonCloud();
    void ProcessRisingMotes();
    void ProcessSparkBurst();
    void ProcessSmokePuff();
    void ProcessFestiveSprite();
    void ProcessDarkBreath();
    void ProcessStormSprite();
    void ProcessSnowfall();
    void ProcessSpikeBurst(int kind);
    void ProcessSpikeGrid();
    void ProcessStoneIceWall();
    void ProcessStoneTriad();
    void ProcessShardWalk();
    bool ProcessIceStorm();
    void ProcessFlashBurst();
    void ProcessRushAura();
    void ProcessScreenGlow();
    void ProcessScreenSpray();
    void ProcessImpactFlash();
    void ProcessSightCircle();
    void ProcessFireballVolley();
    void ProcessSpearVolley();
    void ProcessWaterBall();
    void ProcessBlitzStrikes();
    void ProcessSlashMark();
    void ProcessAfterImages();
    void ProcessHalluCopy();
    void ProcessHalluCopies();
    void ProcessHalluAny();
    void ProcessStatusIcons();
    // Ring-band routines: glass walls (the flag ends the effect when its counter reaches
    // the duration), columns, open and tilted ring sets and the cylinder pairs.
    bool EffectGlassWall(const char* texture);
    bool EffectGlassWallRise(const char* texture, int flag);
    void EffectPortalColumn();
    void EffectTeleportColumn(const char* texture);
    void EffectDoubleBandRing(const char* texture);
    void EffectFireWallRing(const char* texture, int style);
    void EffectSlashBand(const char* texture, int size);
    void EffectQuadRingBurst(const char* texture, int size);
    void EffectSingleRing(const char* texture, int size);
    void EffectTiltedRingSet(const char* texture, int size, int set);
    void EffectWideRingSet(const char* texture);
    void EffectNestedColumns(const char* texture);
    void EffectTwinCylinder();
    void EffectBlueCylinder();
    void EffectTexturedCylinder(const char* texture);
    void EffectDarkCylinder(int flag);
    // Open, staggered and rising rings, ring cones at the target, expanding rings, the
    // half disc, the heart's rings (one per outline point) and the cloud rings by kind.
    void EffectOpenRing(const char* texture, int flag);
    void EffectWideOpenRing(const char* texture);
    void EffectStaggeredRings(const char* texture, int kind);
    void EffectSlowRisingRings(const char* texture, int flag);
    void EffectTargetRingCone(const char* texture);
    void EffectTargetRingConeFading();
    void EffectExpandingRings(const char* texture);
    void EffectHalfDisc(const char* texture);
    void EffectHeartRing(const char* texture, float x, float z);
    void EffectCloudRings(int kind);

    // Sparkle bursts (four sparks per primitive) near the owner, the target or the player.
    void EffectSparkleStream(const char* texture, int kind);
    void EffectSparkCloud();
    void EffectSparkleAtTarget(const char* texture, int kind);
    void EffectSparkleFountain(int kind);
    void EffectPlayerSparkles();
    void EffectSparkRainAtTarget();
    // Healing, storm and portal pillars stacked from wall, ripple and cloud primitives.
    void EffectHealColumn(const char* texture, int kind);
    void EffectHealPillar(const char* texture, int kind);
    void EffectStormPillar(int kind);
    void EffectVioletPillar(int kind);
    void EffectPortalSwirl();
    void EffectRepeatingPortalSwirl();
    // Ring walls and pillars around the owner.
    void EffectRingSet(const char* texture, int kind);
    void EffectSlowRingSet(const char* texture, int kind);
    void EffectPulsePillars(const char* texture, int step);
    void EffectHealArcs();
    void EffectVortexAura(const char* texture, int kind);
    void EffectTallPillars(const char* texture);
    void EffectDiscPair(const char* texture, int kind);
    void EffectRisingPillars(const char* texture, int kind);
    void EffectRisingPillarsTargeted(const char* texture, int kind);
    void EffectRipples(int kind);
    void EffectRipplesScaled(int scale);
    // Routines without primitives: a chat line said on frame 0 (0 a scream, 1 a joke),
    // the cloak's dark tint kept every call, and the animation 80 units above the owner.
    void EffectSayRandomLine(char value);
    void EffectCloakTint();
    bool EffectStrAnimHigh();
    // Shockwaves: balls of discs launched on the first frames, four discs a primitive.
    void EffectShockwaveSmall(const char* texture);
    void EffectShockwaveTall(const char* texture);
    void EffectShockwaveGrow(const char* texture);
    void EffectShockwaveFlash(const char* texture);
    void EffectShockwaveDouble(const char* texture);
    // Notes flying towards the target, an unfolding mark, orbs circling the owner (the
    // count carried in m_targetPos.x, at most five), growing ice shards and sparkles
    // gathering from a sphere around the owner.
    void EffectFlyingNotes(const char* texture, char kind);
    void EffectNoteStream(const char* texture, char kind);
    void EffectCounterMark(const char* texture, short kind);
    void EffectRedOrbs(char kind);
    void EffectThunderOrbs();
    void EffectFreezeShards(const char* texture, char kind);
    void EffectGatheringSparks(const char* texture, char kind);
    // Monster sprites set on the ground around the owner, one per frame, by variant.
    void EffectSummonCircle(char variant);
    // Straight lines launched on frame 0: speed lines towards the target (side 0 or 1,
    // plus 10 for the throw look), a beam towards the target and a fan of scanning beams.
    void EffectLineStreaks(short side);
    void EffectThrowStreaks(short side, const char* texture);
    void EffectLineBeam(char style, const char* texture);
    void EffectScanBeams(const char* name, short direction);
    // Glowing quads near the owner every second frame, plain or tinted by kind (2 bluish,
    // others reddish); both keep the owner's screen point in m_screenX and m_screenY.
    void EffectGlowBurst(char kind);
    void EffectGlowBurstTinted(char kind);
    // Sprites: fists flying at the target with fainter after-images (plain or green),
    // the blue fireball volleys, a festive sprite by kind, a ring of sprites, the looping
    // space picture and the wandering forest figures.
    void EffectRocketPunch();
    void EffectRocketPunchGreen();
    void EffectFireballVolley();
    void EffectFireballVolleyPale();
    void EffectEventSprite(char kind);
    void EffectSpriteRing(char kind);
    void EffectDigitalSpace(int id);
    void EffectForestmaidSprites(char kind);
    // Ground circles and discs, guards, wings, magic rings and beams, ivy fans and swirls.
    void EffectGroundCircle(const char* texture, int kind);
    void EffectTwinDisc(const char* texture, int kind);
    void EffectWideTwinDisc(const char* texture);
    void EffectGroundDisc(int kind);
    void EffectTintedGroundDisc(int mode, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void EffectBurstRing(const char* texture, int delay, int kind);
    void EffectCameraPlane(const char* texture, int flag);
    void EffectAegisGuard(const char* texture, int kind);
    void EffectMaximizeAura(const char* texture);
    void EffectWings(const char* texture);
    bool EffectGreenMagicRing(int angle);
    bool EffectBlueMagicRing(int angle);
    bool EffectBlueMagicRingStart(int angle);
    void EffectTargetBeam();
    void EffectTargetBeamWide();
    void EffectTargetCloudBeam(int kind);
    void EffectFireIvy(const char* texture, int angle, int flag);
    void EffectIvyFan(const char* texture, int angle, int flag);
    void EffectStormSwirl(const char* texture, int kind);
    void EffectArcFlash(const char* texture);
    // Angels, falling leaves and petals, stop signs; wind and slash blades, lens flares;
    // thrown pictures and the boomerang trail.
    void EffectAngel(int kind, int unused);
    void EffectFallingLeaves();
    void EffectFallingPetals();
    void EffectPetalShower();
    void EffectStopSprite(int kind);
    void EffectWindBlade(const char* texture, int kind);
    void EffectWindGust(const char* texture, int flag);
    void EffectWindCross(const char* texture);
    void EffectWindSlash(const char* texture);
    void EffectSlashFan(int mode);
    void EffectPurpleSlash(int angle);
    void EffectSonicSlash(int kind);
    void EffectLensFlare(const char* texture, int mode);
    void EffectLensFlareSmall(const char* texture, int mode);
    void EffectThrownItem(const char* texture);
    void EffectIvyProjectile();
    void EffectIvyBolt();
    void EffectBoomerangTrail(const char* texture);
    // Scattered and rising pictures, element layers and streaks.
    void EffectIconScatter(const char* texture, float size, int mode);
    void EffectTargetScatter(int kind);
    void EffectCoinScatter(const char* texture);
    void EffectRisingIcon(const char* texture, int kind);
    void EffectQuadSparkLayers(int kind);
    void EffectOrbitSparks(const char* texture, int a, int flag);
    void EffectSuperSparks(int n, int flag);
    void EffectLightElements(const char* texture, int flag);
    void EffectTargetLightElements(const char* texture, int kind);
    void EffectLightOrbit(const char* texture);
    void EffectBurstFan(const char* texture, int a, int flag);
    void EffectLightSwirl(const char* texture, int flag);
    void EffectShotStreaks();
    void EffectVolleyStreaks();
    void EffectDustStreaks();
    void EffectDustStreaksShort();
    void EffectDustStreaksLong();
    // Sprite routines: the sprite burst by kind, sprites at a point, sinking ghosts and
    // bats, and sparkle sprites towards the target or rising at the owner.
    void EffectSpriteBurst(int kind);
    void EffectPiercingSprite(int kind);
    void EffectDemoSprite();
    void EffectRingSprite();
    void EffectGhostSprite(int kind);
    void EffectTargetSparkles();
    void EffectRisingSparkles(int kind);
    // Flash and billboard routines: flat shapes at the owner, one primitive per call.
    void EffectShockBillboard(const char* texture);
    void EffectCloudPuffs(const char* texture);
    void EffectBlueHalo(const char* texture);
    void EffectStarBurst(const char* texture, int n, int kind);
    void EffectGroundFlash(int n);
    void EffectAuraBands(const char* texture, int c);
    void EffectIceDisc(const char* texture);
    void EffectSpinFlash(const char* texture);
    void EffectTextureFlash(const char* texture, int kind);
    void EffectPulseDisc(const char* texture, int kind);
    void EffectLateFlash(const char* texture);
    void EffectTwinSlash(int side);
    void EffectLineBurst(int kind);
    void EffectCrossWave(int turn);
    void EffectRisingRings(const char* texture, int flag);
    void EffectEmpPulse(const char* texture, int mode);
    void EffectFootprint(const char* texture, int flag);
    void EffectRisingDiscs(const char* texture, int kind);
    void EffectGoldenDiscs(int flag);
    void EffectGrandCross(int alpha, int flag);
    void EffectTargetMark();
    // Panels, orbs and drifting objects; particles, weather and lightning; spark sprays.
    void EffectSoulPanels();
    void EffectAsuraPanels(int set);
    void EffectIconPanel(const char* texture, int n, int kind);
    void EffectFloatingIcon(const char* texture, int kind);
    void EffectSafetyLines(const char* texture, int flag);
    void EffectRingSparkles(const char* texture, int kind);
    void EffectThunderParticle();
    void EffectHealSparkle();
    void EffectWaterfall(int texture, int fall, int kind);
    void EffectSuperAura(int count, int mode);
    void EffectSpiritOrbs(int kind);
    void EffectAnimatedFlame(int kind);
    void EffectTorchFlame(int flag);
    void EffectRisingSparks(int kind);
    void EffectWeather(int kind);
    void EffectSnowDrift(int flag);
    void EffectConfetti(const char* texture, int flag);
    void EffectGlowCircle(const char* texture, int kind);
    void EffectLightningFan(int fadeFrame);
    void EffectLightningStrokes(int fadeFrame, int heading);
    void EffectLightningStrokesLate(int fadeFrame, int heading);
    void EffectLightningStrokesLast(int fadeFrame, int heading);
    void EffectRockField();
    void EffectSparkBurst(int kind);
    void EffectSparkBurstLate(int kind);
    void EffectSparkSpray(int kind);
    void EffectSparkStar(int kind);
    void EffectColorSparks(const char* texture);
    // Strikes shown so far by a blitz effect (each effect counts its own).
    std::int32_t m_strikeCount = 0;

    // The fields every step reads (owner, id, counter, lifetime) sit together, so that a
    // step touches few memory lines.
    CAbleToMakeEffect* m_owner = nullptr;
    std::int32_t m_effectId = 0;
    std::int32_t m_stateCnt = 0;
    std::int32_t m_duration = 0;
    float m_param1 = 0.0f, m_param2 = 0.0f, m_param3 = 0.0f, m_param4 = 0.0f;
    float m_heading = 0.0f;
    float m_elevation = 0.0f;
    float m_screenX = 0.0f, m_screenY = 0.0f; // hides the base's whole-pixel anchor
    std::int32_t m_isArrived = 0;
    std::int32_t m_level = 0;
    C3dVector m_targetPos{0.0f, 0.0f, 0.0f};
    C3dVector m_stepVec{0.0f, 0.0f, 0.0f};
    C3dVector m_travelOffset{0.0f, 0.0f, 0.0f};
    std::list<CEffectPrim*> m_primList; // not owned
    CEZeffectRes* m_strRes = nullptr;   // locked while held
    const CEZeffectRes* m_strAnim = nullptr;
    // The player's room: layers past it are ignored.
    static constexpr int kMaxStrLayers = 128;
    SStrLayerState m_strLayerState[kMaxStrLayers] = {};
    std::int32_t m_strLayersDone = 0;
    std::int32_t m_strLayerCount = 0; // layers that must finish for a play to count
    std::uint8_t m_strLayerVisible[kMaxStrLayers] = {};
    std::int32_t m_strKeyIndex[kMaxStrLayers] = {}; // -1: the layer is finished
    std::int32_t m_strRepeatCount = 0;
    std::int32_t m_strMaxRepeat = 0;
    CEffectPrim* m_curPrim = nullptr;
    std::int32_t m_colorOverride[3] = {-1, -1, -1};
    std::uint8_t m_forceRender = 0;
    // The word a floating-text effect shows.
    std::string m_text;

    // After-images, footprint-free sound routines, bubble columns and curtains, thrown items.
    void EffectAfterImageBlue();
    void EffectAfterImageLight();
    void EffectMagicRodSound();
    void EffectFireworksSound();
    bool EffectStrOnly();
    void EffectBubbleColumn(int alphaBase, const char* name, int kind);
    void EffectBubbleColumnWide(int alphaBase, const char* name, int kind);
    void EffectSpellColumn(int alphaBase, const char* name, int kind);
    void EffectRingColumn(int alphaBase, const char* texture, int kind);
    void EffectTwinBubbleColumn();
    void EffectFireRingColumn();
    void EffectWhiteCylinder();
    void EffectBubbleCurtain(const char* texture, int kind);
    void EffectTexturedCurtain(const char* texture, int kind);
    void EffectThrowItem(const char* texture, int kind);
    void EffectItemRain(int kind);

    // Floating billboards; water, splashes, sparkles and frame strips.
    void EffectRisingGlints(const char* texture, char kind);
    void EffectSnowfall(const char* name, char kind);
    void EffectSingleSpark(const char* texture);
    void EffectSingleNote(const char* texture, char kind);
    void EffectVortexDrop(char kind);
    void EffectTreeBillboard(const char* texture, char kind);
    void EffectFreezingStick(const char* texture, char kind);
    void EffectFallingStones(const char* texture);
    void EffectWhiteLight(const char* texture, char kind);
    void EffectWaterSplash(char swapXZ, char narrow);
    void EffectScaledSplash();
    void EffectSparkles(char kind);
    void EffectCascade(const char* name, char flag, char narrow, char set);
    void EffectWaterSheet();
    void EffectFrameBillboard(const char* name, char set, short angle);
    void EffectCompBillboard(const char* first, const char* second);

private:
    // Effect messages go through HandleMsg: the actor form of the call would do nothing,
    // so it does not compile.
    using CRenderObject::SendMsg;
    void SetLevel(std::int64_t a1, std::int64_t a2, std::int64_t a3);
    void DropPrims(CGameObject* sender, std::int64_t a1);
    // Runs the routine of the id; false ends the effect.
    bool RunRoutine();
    // Layers of the held file the player reads (at most kMaxStrLayers).
    int StrLayersHeld() const;
    int CountedStrLayers() const;
    void StepStrLayer(int layer);
};
