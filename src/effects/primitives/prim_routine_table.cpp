/*
 * Builds, at compile time, a table indexed by primitive id that pairs the function advancing a
 * primitive with the function drawing it. Small templates turn CEffectPrim member functions into
 * plain function pointers, so a row can be called without knowing which member is behind it.
 * MakeRows marks every id legal with no routines, takes the entry away from one id, then lets each
 * family function write its own rows through Set. FindPrimRoutines is the way in from outside: it
 * checks the range and hands out a pointer into the finished table, which does not change at run
 * time.
 */
#include "effects/primitives/prim_routine_table.h"

#include <array>

#include "effects/primitives/effect_prim.h"

namespace {

// MakeRows clears hasEntry for this id. The id is still inside the table's range, so a lookup
// returns a real row and the caller has to test hasEntry to tell it from a usable one.
constexpr int kNoEntryId = 83;

using Rows = std::array<PrimRoutineRow, CEffectPrim::kPrimIdCount>;

// Process and render routines by member; the rows call through these.
template <bool (CEffectPrim::*Fn)()> bool Process(CEffectPrim& prim) { return (prim.*Fn)(); }
// The member is a template argument, not a stored value, so each member gets its own free function
// whose address fits PrimRenderFn. A member with extra parameters cannot go through here and needs
// a hand-written wrapper, as DrawOrbitSprites shows.
template <void (CEffectPrim::*Fn)(const C3dMatrix&)> void Draw(CEffectPrim& prim, const C3dMatrix& view) {
    (prim.*Fn)(view);
}

// Replaces the whole row, hasEntry included, so a later call for the same id silently wins over an
// earlier one, and a call for kNoEntryId would make that id legal again. Pass nullptr for a
// routine the id does not have. The id must be below kPrimIdCount; since the table is evaluated at
// compile time, a larger one stops the build.
constexpr void Set(Rows& rows, int id, PrimProcessFn process, PrimRenderFn render) {
    rows[static_cast<std::size_t>(id)] = PrimRoutineRow{true, process, render};
}

// Process and drawer are chosen separately: ids 0 and 1 move differently but share a drawer, while
// ids 0 and 2 move alike and are drawn differently. Changing one of these members therefore
// affects every id that names it.
constexpr void AddScreenRows(Rows& rows) {
    Set(rows, 0, Process<&CEffectPrim::ProcessScreenMover>, Draw<&CEffectPrim::RenderScreenQuad>);
    Set(rows, 1, Process<&CEffectPrim::ProcessScreenOrbiter>, Draw<&CEffectPrim::RenderScreenQuad>);
    Set(rows, 2, Process<&CEffectPrim::ProcessScreenMover>, Draw<&CEffectPrim::RenderScreenKite>);
    Set(rows, 3, Process<&CEffectPrim::ProcessScreenWedge>, Draw<&CEffectPrim::RenderScreenWedge>);
    Set(rows, 4, Process<&CEffectPrim::ProcessScreenRing>, Draw<&CEffectPrim::RenderScreenRing>);
    // Same pair as id 3, so the table makes no difference between the two ids.
    Set(rows, 19, Process<&CEffectPrim::ProcessScreenWedge>, Draw<&CEffectPrim::RenderScreenWedge>);
}

constexpr void AddSpriteRows(Rows& rows) {
    // This drawer also serves rows set in AddPlacedAndFacingRows, AddSharedRendererRows and
    // AddStarAndSharedCardRows, so a change to RenderSpriteParts reaches well beyond these five
    // ids.
    constexpr PrimRenderFn sprites = Draw<&CEffectPrim::RenderSpriteParts>;
    Set(rows, 5, Process<&CEffectPrim::ProcessSpriteMover>, sprites);
    Set(rows, 6, Process<&CEffectPrim::ProcessSpriteBouncer>, sprites);
    Set(rows, 7, Process<&CEffectPrim::ProcessSpriteOrbiter>, sprites);
    Set(rows, 8, Process<&CEffectPrim::ProcessSpriteSpiral>, sprites);
    Set(rows, 21, Process<&CEffectPrim::ProcessSpriteMoverFixed>, sprites);
}

// Ids 15 and 16 advance through the same ProcessBolt and differ in the table only by drawer. Id 22
// shares neither routine with them.
constexpr void AddBoltRows(Rows& rows) {
    Set(rows, 15, Process<&CEffectPrim::ProcessBolt>, Draw<&CEffectPrim::RenderBeamCard>);
    Set(rows, 16, Process<&CEffectPrim::ProcessBolt>, Draw<&CEffectPrim::RenderCrossCards>);
    Set(rows, 22, Process<&CEffectPrim::ProcessBoltFixed>, Draw<&CEffectPrim::RenderScreenCard>);
}

constexpr void AddShapeRows(Rows& rows) {
    Set(rows, 9, Process<&CEffectPrim::ProcessPyramidMover>, Draw<&CEffectPrim::RenderPyramid>);
    Set(rows, 10, Process<&CEffectPrim::ProcessHelixRibbon>, Draw<&CEffectPrim::RenderCornerQuads>);
    // Ids 10 and 11 hold identical rows, so any difference between them has to come from the
    // primitive's own state and not from this table.
    Set(rows, 11, Process<&CEffectPrim::ProcessHelixRibbon>, Draw<&CEffectPrim::RenderCornerQuads>);
    Set(rows, 12, Process<&CEffectPrim::ProcessTravellingRing>, Draw<&CEffectPrim::RenderRingParts>);
    Set(rows, 13, Process<&CEffectPrim::ProcessRisingColumn>, Draw<&CEffectPrim::RenderColumn>);
    Set(rows, 14, Process<&CEffectPrim::ProcessSphere>, Draw<&CEffectPrim::RenderSphere>);
    // The null drawer is passed on purpose: the id still advances every tick through its process
    // but has no draw step, so a caller must test render before calling it.
    Set(rows, 18, Process<&CEffectPrim::ProcessRisingColumnPlain>, nullptr);
    // Id 20 sinks by the object's own step.
    Set(rows, 20, nullptr, Draw<&CEffectPrim::RenderFallingStreak>);
}

// Most rows here pair a process of their own with one shared band drawer, so the process has to
// leave the parts in the form that RenderRingBands reads. More users of that drawer are set in
// AddExpandingBandRows.
constexpr void AddRingBandRows(Rows& rows) {
    constexpr PrimRenderFn bands = Draw<&CEffectPrim::RenderRingBands>;
    constexpr PrimRenderFn ring10 = Draw<&CEffectPrim::RenderRing10>;
    Set(rows, 23, Process<&CEffectPrim::ProcessRisingRings>, bands);
    Set(rows, 24, Process<&CEffectPrim::ProcessWavingRings>, bands);
    Set(rows, 25, Process<&CEffectPrim::ProcessPulsingRings>, bands);
    Set(rows, 30, Process<&CEffectPrim::ProcessRisingRing>, bands);
    Set(rows, 31, Process<&CEffectPrim::ProcessSpreadRing>, bands);
    Set(rows, 34, Process<&CEffectPrim::ProcessQuadrantBand>, Draw<&CEffectPrim::RenderQuadrantBand>);
    Set(rows, 36, Process<&CEffectPrim::ProcessRisingRingSlow>, ring10);
    Set(rows, 41, Process<&CEffectPrim::ProcessWallRing>, bands);
    Set(rows, 50, Process<&CEffectPrim::ProcessBreathingRing>, bands);
    Set(rows, 57, Process<&CEffectPrim::ProcessSwellRing>, bands);
    Set(rows, 60, Process<&CEffectPrim::ProcessRippleRing>, bands);
    Set(rows, 62, Process<&CEffectPrim::ProcessOpeningArc>, Draw<&CEffectPrim::RenderRaisedRing>);
    Set(rows, 63, Process<&CEffectPrim::ProcessShockRing>, bands);
    Set(rows, 65, Process<&CEffectPrim::ProcessFunnelRing>, bands);
    // Id 110 reuses the process of id 60 but goes to the other ring drawer. A change to
    // ProcessRippleRing must therefore suit both RenderRingBands and RenderRing10.
    Set(rows, 110, Process<&CEffectPrim::ProcessRippleRing>, ring10);
}

// Id 35 draws its orbiting sprites at their own size in light blue.
void DrawOrbitSprites(CEffectPrim& prim, const C3dMatrix& view) { prim.RenderOrbitSprites(view, 1.0f, 100, 100, 255); }

constexpr void AddDecalAndDropRows(Rows& rows) {
    // RenderSquareDecal also draws id 88 in AddSharedRendererRows and id 161 in
    // AddSpriteExtraAndDecalRows, so check those processes too before changing what it reads from
    // the primitive.
    constexpr PrimRenderFn decal = Draw<&CEffectPrim::RenderSquareDecal>;
    Set(rows, 26, Process<&CEffectPrim::ProcessSpinDecal>, decal);
    Set(rows, 28, Process<&CEffectPrim::ProcessWobbleDecal>, decal);
    Set(rows, 39, Process<&CEffectPrim::ProcessModeDecal>, decal);
    Set(rows, 67, Process<&CEffectPrim::ProcessFadingDecal>, decal);
    Set(rows, 55, Process<&CEffectPrim::ProcessFlatRect>, Draw<&CEffectPrim::RenderFlatRect>);
    Set(rows, 56, Process<&CEffectPrim::ProcessGroundBar>, Draw<&CEffectPrim::RenderGroundBar>);
    Set(rows, 66, Process<&CEffectPrim::ProcessPentaTube>, Draw<&CEffectPrim::RenderPentaTube>);
    Set(rows, 44, Process<&CEffectPrim::ProcessBlade>, Draw<&CEffectPrim::RenderBlade>);
    Set(rows, 29, Process<&CEffectPrim::ProcessFountain>, Draw<&CEffectPrim::RenderFountain>);
    Set(rows, 27, Process<&CEffectPrim::ProcessCircleDrops>, Draw<&CEffectPrim::RenderCircleDrops>);
}

// Eight processes feed one drawer here, and RenderCard has further users in AddSharedRendererRows
// and AddStarAndSharedCardRows. A new card motion needs only a process and a row, as long as it
// fills the state that RenderCard reads.
constexpr void AddCardRows(Rows& rows) {
    constexpr PrimRenderFn card = Draw<&CEffectPrim::RenderCard>;
    Set(rows, 33, Process<&CEffectPrim::ProcessFloatingCards>, card);
    Set(rows, 42, Process<&CEffectPrim::ProcessBoomerangCard>, card);
    Set(rows, 45, Process<&CEffectPrim::ProcessScatterCards>, card);
    Set(rows, 47, Process<&CEffectPrim::ProcessHoverCard>, card);
    Set(rows, 49, Process<&CEffectPrim::ProcessRisingCards>, card);
    Set(rows, 53, Process<&CEffectPrim::ProcessThrownCard>, card);
    Set(rows, 58, Process<&CEffectPrim::ProcessStillCard>, card);
    Set(rows, 59, Process<&CEffectPrim::ProcessBurstCards>, card);
}

constexpr void AddShapeGroupRows(Rows& rows) {
    // The drawer is a hand-written wrapper because RenderOrbitSprites takes a scale and a colour
    // besides the view, which the Draw template cannot supply.
    Set(rows, 35, Process<&CEffectPrim::ProcessOrbitSprites>, DrawOrbitSprites);
    // Id 99 advances exactly like id 35 and differs only in its drawer, so a change to
    // ProcessOrbitSprites shows in both.
    Set(rows, 99, Process<&CEffectPrim::ProcessOrbitSprites>, Draw<&CEffectPrim::RenderTwinkles>);
    Set(rows, 43, Process<&CEffectPrim::ProcessSphereCard>, Draw<&CEffectPrim::RenderSphereCard>);
    Set(rows, 52, Process<&CEffectPrim::ProcessBurstSparks>, Draw<&CEffectPrim::RenderBurstSparks>);
    Set(rows, 54, Process<&CEffectPrim::ProcessLightRays>, Draw<&CEffectPrim::RenderLightRays>);
    Set(rows, 61, Process<&CEffectPrim::ProcessCardShell>, Draw<&CEffectPrim::RenderCardShell>);
    Set(rows, 37, Process<&CEffectPrim::ProcessLightBox>, Draw<&CEffectPrim::RenderLightBox>);
    Set(rows, 64, Process<&CEffectPrim::ProcessTintBox>, Draw<&CEffectPrim::RenderTintBox>);
    Set(rows, 38, Process<&CEffectPrim::ProcessTargetBeam>, Draw<&CEffectPrim::RenderTargetBeam>);
    Set(rows, 48, Process<&CEffectPrim::ProcessCurtain>, Draw<&CEffectPrim::RenderCurtain>);
}

// The first three ids bring their own motion to the sprite drawer used by AddSpriteRows; the
// others, apart from id 172, have a process and a drawer named alike.
constexpr void AddPlacedAndFacingRows(Rows& rows) {
    constexpr PrimRenderFn sprites = Draw<&CEffectPrim::RenderSpriteParts>;
    Set(rows, 40, Process<&CEffectPrim::ProcessFallingSprite>, sprites);
    Set(rows, 46, Process<&CEffectPrim::ProcessPointSprite>, sprites);
    Set(rows, 51, Process<&CEffectPrim::ProcessAnchoredSprite>, sprites);
    Set(rows, 32, Process<&CEffectPrim::ProcessGlowOrb>, Draw<&CEffectPrim::RenderGlowOrb>);
    // RenderTierFrames is shared with id 147, which is set in AddArcAndBloomRingRows with a
    // different process.
    Set(rows, 68, Process<&CEffectPrim::ProcessTierFrames>, Draw<&CEffectPrim::RenderTierFrames>);
    Set(rows, 71, Process<&CEffectPrim::ProcessDarkPanel>, Draw<&CEffectPrim::RenderDarkPanel>);
    Set(rows, 72, Process<&CEffectPrim::ProcessTileGrid>, Draw<&CEffectPrim::RenderTileGrid>);
    // Id 172 ramps its tint with the tile grid's process; its drawer is of its own family.
    Set(rows, 172, Process<&CEffectPrim::ProcessTileGrid>, Draw<&CEffectPrim::RenderScreenTint>);
}

constexpr void AddSquareAndBandRows(Rows& rows) {
    // Also the drawer of ids 128 and 140 in AddStarAndSharedCardRows, so four processes in two
    // families depend on what RenderKindSquare expects.
    constexpr PrimRenderFn kindSquare = Draw<&CEffectPrim::RenderKindSquare>;
    Set(rows, 82, Process<&CEffectPrim::ProcessKindSquare>, kindSquare);
    Set(rows, 95, Process<&CEffectPrim::ProcessFadingSquare>, kindSquare);
    Set(rows, 94, Process<&CEffectPrim::ProcessLobbedSquare>, Draw<&CEffectPrim::RenderLobbedSquare>);
    Set(rows, 96, Process<&CEffectPrim::ProcessRisingSquares>, Draw<&CEffectPrim::RenderRisingSquares>);
    Set(rows, 73, Process<&CEffectPrim::ProcessFlashRing>, Draw<&CEffectPrim::RenderLowBand>);
    Set(rows, 74, Process<&CEffectPrim::ProcessHeightBand>, Draw<&CEffectPrim::RenderLayeredBand>);
    // Ids 77 and 91 are drawn by the same ribbon routine and differ only in how they are advanced.
    Set(rows, 77, Process<&CEffectPrim::ProcessSpinRibbon>, Draw<&CEffectPrim::RenderTiltedRibbon>);
    Set(rows, 91, Process<&CEffectPrim::ProcessTumbleRibbon>, Draw<&CEffectPrim::RenderTiltedRibbon>);
    Set(rows, 93, Process<&CEffectPrim::ProcessRainbow>, Draw<&CEffectPrim::RenderRainbow>);
}

// No routine in this family is used by another row, so each of these members can be changed with
// only its own id in mind.
constexpr void AddTubeAndRayRows(Rows& rows) {
    Set(rows, 69, Process<&CEffectPrim::ProcessBeamTube>, Draw<&CEffectPrim::RenderBeamTube>);
    Set(rows, 70, Process<&CEffectPrim::ProcessBounceTrail>, Draw<&CEffectPrim::RenderBounceTrail>);
    Set(rows, 100, Process<&CEffectPrim::ProcessArcTrail>, Draw<&CEffectPrim::RenderArcTrail>);
    Set(rows, 101, Process<&CEffectPrim::ProcessArcBolt>, Draw<&CEffectPrim::RenderArcBolt>);
    Set(rows, 102, Process<&CEffectPrim::ProcessWaveBeam>, Draw<&CEffectPrim::RenderWaveBeam>);
    Set(rows, 75, Process<&CEffectPrim::ProcessGroundBlades>, Draw<&CEffectPrim::RenderGroundBlades>);
    Set(rows, 81, Process<&CEffectPrim::ProcessSphereRays>, Draw<&CEffectPrim::RenderSphereRays>);
    Set(rows, 89, Process<&CEffectPrim::ProcessRayFan>, Draw<&CEffectPrim::RenderRayFan>);
    Set(rows, 98, Process<&CEffectPrim::ProcessStandingDiamond>, Draw<&CEffectPrim::RenderStandingDiamond>);
}

constexpr void AddFlapAndFenceRows(Rows& rows) {
    // Both flake ids, 86 and 92, are drawn flat by this one routine; how they travel is decided
    // wholly by their processes.
    constexpr PrimRenderFn flake = Draw<&CEffectPrim::RenderFlatFlake>;
    Set(rows, 76, Process<&CEffectPrim::ProcessWings>, Draw<&CEffectPrim::RenderWings>);
    Set(rows, 78, Process<&CEffectPrim::ProcessFallingTiles>, Draw<&CEffectPrim::RenderTumblingTile>);
    Set(rows, 86, Process<&CEffectPrim::ProcessAimedFlakes>, flake);
    Set(rows, 92, Process<&CEffectPrim::ProcessFlyingFlakes>, flake);
    Set(rows, 79, Process<&CEffectPrim::ProcessPillar>, Draw<&CEffectPrim::RenderPillar>);
    Set(rows, 90, Process<&CEffectPrim::ProcessFence>, Draw<&CEffectPrim::RenderFence>);
    Set(rows, 103, Process<&CEffectPrim::ProcessWhirlwind>, Draw<&CEffectPrim::RenderWhirlwind>);
    Set(rows, 104, Process<&CEffectPrim::ProcessBackSphere>, Draw<&CEffectPrim::RenderBackSphere>);
}

// Ids with a process of their own drawn by another family's renderer.
constexpr void AddSharedRendererRows(Rows& rows) {
    constexpr PrimRenderFn sprites = Draw<&CEffectPrim::RenderSpriteParts>;
    constexpr PrimRenderFn card = Draw<&CEffectPrim::RenderCard>;
    // Id 80 is drawn by the routine of id 29, so ProcessDriftingMotes has to keep its parts in the
    // layout that ProcessFountain gives that drawer.
    Set(rows, 80, Process<&CEffectPrim::ProcessDriftingMotes>, Draw<&CEffectPrim::RenderFountain>);
    Set(rows, 84, Process<&CEffectPrim::ProcessOrbitSprite>, sprites);
    Set(rows, 85, Process<&CEffectPrim::ProcessRisingSprite>, sprites);
    Set(rows, 87, Process<&CEffectPrim::ProcessFallingAfterimage>, card);
    Set(rows, 97, Process<&CEffectPrim::ProcessFlyingAfterimage>, card);
    Set(rows, 88, Process<&CEffectPrim::ProcessSwellingDecal>, Draw<&CEffectPrim::RenderSquareDecal>);
}

constexpr void AddExpandingBandRows(Rows& rows) {
    // The same drawer as in AddRingBandRows. The two families are split only for reading; the rows
    // have equal standing, since MakeRows gathers them into one table.
    constexpr PrimRenderFn bands = Draw<&CEffectPrim::RenderRingBands>;
    Set(rows, 107, Process<&CEffectPrim::ProcessExpandingWave>, bands);
    Set(rows, 108, Process<&CEffectPrim::ProcessArchBand>, bands);
    Set(rows, 113, Process<&CEffectPrim::ProcessClosingRing>, bands);
    Set(rows, 118, Process<&CEffectPrim::ProcessJitterRing>, bands);
    Set(rows, 139, Process<&CEffectPrim::ProcessColorCycleRing>, bands);
    Set(rows, 121, Process<&CEffectPrim::ProcessTargetRing>, Draw<&CEffectPrim::RenderTargetRing>);
    Set(rows, 137, Process<&CEffectPrim::ProcessLateWall>, Draw<&CEffectPrim::RenderDoubleBand>);
    Set(rows, 105, Process<&CEffectPrim::ProcessFacingFunnel>, Draw<&CEffectPrim::RenderFacingFunnel>);
    Set(rows, 106, Process<&CEffectPrim::ProcessFacingShell>, Draw<&CEffectPrim::RenderFacingShell>);
}

constexpr void AddShotRows(Rows& rows) {
    // Three of the moving squares share this drawer. Id 126 has a spin process too but is drawn by
    // RenderWheelSquare, so its look can change without touching the others.
    constexpr PrimRenderFn flat = Draw<&CEffectPrim::RenderFlatSpinSquare>;
    Set(rows, 119, Process<&CEffectPrim::ProcessSpinShotBright>, flat);
    Set(rows, 122, Process<&CEffectPrim::ProcessCurvingHomer>, flat);
    Set(rows, 125, Process<&CEffectPrim::ProcessDartingHomer>, flat);
    Set(rows, 126, Process<&CEffectPrim::ProcessSpinShotFaint>, Draw<&CEffectPrim::RenderWheelSquare>);
    Set(rows, 120, Process<&CEffectPrim::ProcessStraightMover>, Draw<&CEffectPrim::RenderSpawnTrail>);
}

constexpr void AddSparkRows(Rows& rows) {
    // Both shard ids end in this drawer, so ProcessDriftShards and ProcessBurstShards must agree
    // on how they store their shards.
    constexpr PrimRenderFn trio = Draw<&CEffectPrim::RenderShardTrio>;
    Set(rows, 109, Process<&CEffectPrim::ProcessArcSpark>, Draw<&CEffectPrim::RenderArcSpark>);
    Set(rows, 111, Process<&CEffectPrim::ProcessDriftShards>, trio);
    Set(rows, 115, Process<&CEffectPrim::ProcessBurstShards>, trio);
    Set(rows, 138, Process<&CEffectPrim::ProcessOrbitSpark>, Draw<&CEffectPrim::RenderOrbitSpark>);
    Set(rows, 130, Process<&CEffectPrim::ProcessWisps>, Draw<&CEffectPrim::RenderWisps>);
}

// Apart from the two star ids, these rows borrow drawers that belong to other families: cards,
// kind squares, sprites and the pyramid of id 9. Before changing one of those drawers, look for
// its users here as well.
constexpr void AddStarAndSharedCardRows(Rows& rows) {
    constexpr PrimRenderFn card = Draw<&CEffectPrim::RenderCard>;
    constexpr PrimRenderFn kindSquare = Draw<&CEffectPrim::RenderKindSquare>;
    Set(rows, 133, Process<&CEffectPrim::ProcessStarTrail>, Draw<&CEffectPrim::RenderStarTrail>);
    Set(rows, 134, Process<&CEffectPrim::ProcessStarStream>, Draw<&CEffectPrim::RenderStarStream>);
    Set(rows, 116, Process<&CEffectPrim::ProcessCardStreak>, card);
    Set(rows, 123, Process<&CEffectPrim::ProcessDriftCards>, card);
    Set(rows, 127, Process<&CEffectPrim::ProcessDescendingCard>, card);
    Set(rows, 128, Process<&CEffectPrim::ProcessFrameCard>, kindSquare);
    Set(rows, 140, Process<&CEffectPrim::ProcessFrameCardFade>, kindSquare);
    Set(rows, 124, Process<&CEffectPrim::ProcessFloatUpSprite>, Draw<&CEffectPrim::RenderSpriteParts>);
    Set(rows, 117, Process<&CEffectPrim::ProcessStutterMover>, Draw<&CEffectPrim::RenderPyramid>);
}

// Each id here has a process and a drawer that no other row names.
constexpr void AddGroundPlateRows(Rows& rows) {
    Set(rows, 112, Process<&CEffectPrim::ProcessMagicCircle>, Draw<&CEffectPrim::RenderMagicCircleDecal>);
    Set(rows, 114, Process<&CEffectPrim::ProcessSpinBox>, Draw<&CEffectPrim::RenderSpinBox>);
    Set(rows, 129, Process<&CEffectPrim::ProcessHaloRing>, Draw<&CEffectPrim::RenderHaloRing>);
    Set(rows, 143, Process<&CEffectPrim::ProcessSpinPlate>, Draw<&CEffectPrim::RenderSpinPlate>);
}

constexpr void AddNestedPanelRows(Rows& rows) {
    Set(rows, 131, Process<&CEffectPrim::ProcessNestedSquares>, Draw<&CEffectPrim::RenderNestedSquares>);
    Set(rows, 132, Process<&CEffectPrim::ProcessColorCards>, Draw<&CEffectPrim::RenderColorCard>);
    Set(rows, 136, Process<&CEffectPrim::ProcessHelix>, Draw<&CEffectPrim::RenderHelix>);
    Set(rows, 141, Process<&CEffectPrim::ProcessBeam>, Draw<&CEffectPrim::RenderBeam>);
    // The one row here whose process and drawer are not named as a pair. It still needs a process
    // that is not null, because id 142 is meant to go through ProcessTickOnly and not the empty
    // step of a null entry.
    Set(rows, 142, Process<&CEffectPrim::ProcessTickOnly>, Draw<&CEffectPrim::RenderFramePanels>);
}

constexpr void AddArcAndBloomRingRows(Rows& rows) {
    Set(rows, 135, Process<&CEffectPrim::ProcessArcTube>, Draw<&CEffectPrim::RenderArcTube>);
    Set(rows, 144, Process<&CEffectPrim::ProcessBloomRing>, Draw<&CEffectPrim::RenderLiftedRing>);
    Set(rows, 146, Process<&CEffectPrim::ProcessTaperedPulseRing>, Draw<&CEffectPrim::RenderDriftingRing>);
    Set(rows, 147, Process<&CEffectPrim::ProcessTieredRing>, Draw<&CEffectPrim::RenderTierFrames>);
    Set(rows, 149, Process<&CEffectPrim::ProcessSpinningRing>, Draw<&CEffectPrim::RenderSchemeRing>);
    Set(rows, 158, Process<&CEffectPrim::ProcessLowBloomRing>, Draw<&CEffectPrim::RenderSunkenRing>);
    // Borrows RenderRing10 from ids 36 and 110 in AddRingBandRows, which makes three processes
    // that must suit that drawer.
    Set(rows, 169, Process<&CEffectPrim::ProcessRestingRing>, Draw<&CEffectPrim::RenderRing10>);
}

constexpr void AddCoreFlareAndShardRows(Rows& rows) {
    // Ids 155 and 170 share this drawer; what sets them apart in the table is the process.
    constexpr PrimRenderFn flares = Draw<&CEffectPrim::RenderFlarePair>;
    Set(rows, 145, Process<&CEffectPrim::ProcessOrbitingCore>, Draw<&CEffectPrim::RenderOrbitingCore>);
    Set(rows, 150, Process<&CEffectPrim::ProcessRisingSparks>, Draw<&CEffectPrim::RenderRisingSparks>);
    Set(rows, 155, Process<&CEffectPrim::ProcessFlarePair>, flares);
    Set(rows, 170, Process<&CEffectPrim::ProcessFlarePairWide>, flares);
    Set(rows, 151, Process<&CEffectPrim::ProcessCirclingEmitter>, Draw<&CEffectPrim::RenderCirclingEmitter>);
    Set(rows, 156, Process<&CEffectPrim::ProcessGlowShard>, Draw<&CEffectPrim::RenderGlowShard>);
}

// A mixed family in which no routine is shared, neither inside it nor with other families, so the
// order of the rows has no meaning.
constexpr void AddBladeMarkerAndBandRows(Rows& rows) {
    Set(rows, 154, Process<&CEffectPrim::ProcessWingFlash>, Draw<&CEffectPrim::RenderTwinWings>);
    Set(rows, 159, Process<&CEffectPrim::ProcessHomingStreak>, Draw<&CEffectPrim::RenderStreak>);
    Set(rows, 162, Process<&CEffectPrim::ProcessNeedleTicks>, Draw<&CEffectPrim::RenderNeedle>);
    Set(rows, 163, Process<&CEffectPrim::ProcessBladeFrames>, Draw<&CEffectPrim::RenderFanBlade>);
    Set(rows, 164, Process<&CEffectPrim::ProcessChevronTrain>, Draw<&CEffectPrim::RenderChevronTrain>);
    Set(rows, 165, Process<&CEffectPrim::ProcessCurvedChevrons>, Draw<&CEffectPrim::RenderCurvedChevrons>);
    Set(rows, 157, Process<&CEffectPrim::ProcessFallingFlakes>, Draw<&CEffectPrim::RenderFlakes>);
    Set(rows, 160, Process<&CEffectPrim::ProcessHangingMarker>, Draw<&CEffectPrim::RenderHangingMarker>);
    Set(rows, 171, Process<&CEffectPrim::ProcessFloatingOrb>, Draw<&CEffectPrim::RenderFloatingOrb>);
    Set(rows, 166, Process<&CEffectPrim::ProcessSweepScroll>, Draw<&CEffectPrim::RenderSweepBand>);
    Set(rows, 148, Process<&CEffectPrim::ProcessCrossfadeSquare>, Draw<&CEffectPrim::RenderCrossfadeSquare>);
}

constexpr void AddSpriteExtraAndDecalRows(Rows& rows) {
    Set(rows, 152, Process<&CEffectPrim::ProcessAfterimages>, Draw<&CEffectPrim::RenderAfterimages>);
    Set(rows, 153, Process<&CEffectPrim::ProcessAuraFade>, Draw<&CEffectPrim::RenderAuraOutline>);
    Set(rows, 167, Process<&CEffectPrim::ProcessDriftingSpriteMover>, Draw<&CEffectPrim::RenderDriftingSprite>);
    Set(rows, 168, Process<&CEffectPrim::ProcessGroundSprite>, Draw<&CEffectPrim::RenderGroundSprite>);
    // The drawer is the square decal of AddDecalAndDropRows; the other four ids here have drawers
    // of their own.
    Set(rows, 161, Process<&CEffectPrim::ProcessTwinSpinDecal>, Draw<&CEffectPrim::RenderSquareDecal>);
}

// Rows start empty; each family of primitives fills its own ids.
constexpr std::array<PrimRoutineRow, CEffectPrim::kPrimIdCount> MakeRows() {
    // The empty braces give every row a defined value, which a constexpr function needs before
    // C++20 and which the compile-time evaluation needs in any case before rows are read.
    std::array<PrimRoutineRow, CEffectPrim::kPrimIdCount> rows{};
    for (PrimRoutineRow& row : rows) {
        // Legal but without routines is the starting state, so an id that no family sets, such as
        // 17, stays usable with both pointers null and is not taken for an illegal one.
        row = PrimRoutineRow{true, nullptr, nullptr};
    }
    // Has to come after the loop, which would otherwise set the flag back to true. No family below
    // sets this id.
    rows[kNoEntryId].hasEntry = false;
    // The families may run in any order because no id is set twice. Keep it so when adding rows:
    // with a duplicate, the call further down would decide the result without any warning.
    AddScreenRows(rows);
    AddSpriteRows(rows);
    AddBoltRows(rows);
    AddShapeRows(rows);
    AddRingBandRows(rows);
    AddDecalAndDropRows(rows);
    AddCardRows(rows);
    AddShapeGroupRows(rows);
    AddPlacedAndFacingRows(rows);
    AddSquareAndBandRows(rows);
    AddTubeAndRayRows(rows);
    AddFlapAndFenceRows(rows);
    AddSharedRendererRows(rows);
    AddExpandingBandRows(rows);
    AddShotRows(rows);
    AddSparkRows(rows);
    AddStarAndSharedCardRows(rows);
    AddGroundPlateRows(rows);
    AddNestedPanelRows(rows);
    AddArcAndBloomRingRows(rows);
    AddCoreFlareAndShardRows(rows);
    AddBladeMarkerAndBandRows(rows);
    AddSpriteExtraAndDecalRows(rows);
    return rows;
}

// Being constexpr, the table is ready before any code runs, so a lookup made while other globals
// are being constructed already sees complete rows.
constexpr std::array<PrimRoutineRow, CEffectPrim::kPrimIdCount> kRows = MakeRows();

} // namespace

// The pointer refers to static storage, so it stays valid for the whole run and must not be freed.
// A caller tests in this order: null pointer, then hasEntry, then each routine for null before
// calling it. Id 83, for example, passes the first test and fails the second.
const PrimRoutineRow* FindPrimRoutines(int primId) {
    // Both ends are checked before the cast, since a negative id such as -1 would turn into a huge
    // index once converted to std::size_t.
    if (primId < 0 || primId >= CEffectPrim::kPrimIdCount) {
        return nullptr;
    }
    return &kRows[static_cast<std::size_t>(primId)];
}
