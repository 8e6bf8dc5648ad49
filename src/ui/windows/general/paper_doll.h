// The layered character figure the windows draw: body, head and the three head-gear
// layers in the order of the script's layer priorities, each anchored on the layer below
// it by the attach points of the action files, coloured with the character's palettes.
// The equipment window paints it into its back surface; the character selection draws
// it through the renderer at the job's scale.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

struct CActClip;
struct CActMotion;
struct CSprImage;
class UIFrameWnd;

struct SPaperDollView {
    static constexpr int kLayers = 5;
    static constexpr int kBody = 0;
    static constexpr int kHead = 1;
    static constexpr int kMiddleGear = 2;
    static constexpr int kUpperGear = 3;
    static constexpr int kLowerGear = 4;

    int job = 0;
    int sex = 0;
    // Per layer; a layer with an empty path is left out.
    std::string actionPaths[kLayers];
    std::string spritePaths[kLayers];
    std::string bodyPalettePath;
    std::string headPalettePath;
    int bodyPalette = 0;
    int headPalette = 0;
    // The view ids of layers 2, 3 and 4.
    int gearIds[3] = {};
    int action = 0;
    int motion = 0;
    // The direction the felid offset script is asked for.
    int felidDirection = 0;
    // The time the head-gear animation counts from.
    DWORD startTime = 0;
    // The head's offset divided by the body clip's scale (the equipment window while
    // option bit 22 is set).
    bool scaledHeadOffset = false;
    // The body action file of the base job: the listed middle head gears are placed on
    // its attach point. Empty: not used.
    std::string baseBodyActionPath;
};

// Where the figure goes: the window's back surface (rows above it cut) or renderer quads
// at a scale.
enum class PaperDollTarget { Surface, Renderer };

// The head offset the equipment windows share from one drawing to the next.
POINT& SharedHeadOffset();

// Draws the figure anchored at (x, y) of the window. The head layer writes `headOffset`
// when its attach points match the body's; the head gears add it.
void DrawPaperDoll(UIFrameWnd& window, const SPaperDollView& view, int x, int y, PaperDollTarget target, float scale,
                   POINT& headOffset);

// The middle head gears placed on the base job's body attach point.
bool UsesBaseBodyOffset(int layer, int middleGearId);
// The base body's first attach point y less the head motion's, when both have attach
// points of one kind; 0 otherwise.
int GetBaseBodyHeadOffset(const std::string& baseBodyActionPath, const CActMotion* headMotion);

// One sprite image into the window's back surface with its top-left at (x, y); rows above
// the surface are cut.
void DrawSpriteToSurface(UIFrameWnd& window, int x, int y, const CSprImage& image, const CActClip& clip,
                         const DWORD* palette);
