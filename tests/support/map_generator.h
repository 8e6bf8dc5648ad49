// Deterministic maps made with the map writers: "testmap", which every world test
// shares, and the sample hill map of tmap_make.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/gat_writer.h"
#include "support/gnd_writer.h"
#include "support/rsm_writer.h"
#include "support/rsw_writer.h"

namespace testsupport {

// The files of one map, still editable before they are written.
struct MapFiles {
    std::string name; // the world name without ".rsw"
    GndFile ground;
    GatFile attr;
    RswFile world;
    std::vector<std::pair<std::string, RsmFile>> models;     // game path under "model\" and the model
    std::vector<std::pair<std::string, std::string>> images; // path under "texture\" and the image file

    // Every file as (game path with "\" separators, bytes): <name>.gnd, <name>.gat,
    // <name>.rsw, the models, then the images under "texture\".
    std::vector<std::pair<std::string, std::string>> Write() const;
};

// A low hill in the middle of a width x height ground, a blocked border, one model, one
// sound and one effect.
MapFiles MakeHillMap(const std::string& name, int width, int height);

// The layout of testmap in attribute cells (80 x 80, 5 world units each, the grid
// centred on the origin); a ground cell covers 2 x 2 attribute cells.
namespace testmap {

constexpr const char* kName = "testmap";
constexpr int kGroundSize = 40;
constexpr int kAttrSize = 80;
constexpr float kWaterLevel = 5.0f;
constexpr float kPlateauHeight = -30.0f; // heights grow downwards
constexpr float kWallHeight = -20.0f;
constexpr float kDepressionDepth = 20.0f;

// An inclusive rectangle of attribute cells.
struct CellRect {
    int left;
    int top;
    int right;
    int bottom;
    constexpr bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A raised wall (type 1) across most of the map, open at the gap.
constexpr CellRect kWall{32, 8, 33, 71};
constexpr CellRect kWallGap{32, 36, 33, 43};
// A plateau raised by 30 with walls; its rim is type 5, so its top cannot be reached.
constexpr CellRect kPlateau{52, 52, 67, 67};
// Cells with no ground (type 1).
constexpr CellRect kHole{60, 16, 63, 19};
// The bounds of a bowl 20 deep; the cells whose centre lies under the water level are
// type 3 (water, walkable).
constexpr CellRect kDepression{10, 50, 29, 69};
// A free cell in the middle, east of the wall.
constexpr int kStartX = 40;
constexpr int kStartY = 40;

// The cell type the generator gives an attribute cell.
unsigned TypeAt(int x, int y);

} // namespace testmap

// testmap: a 40 x 40 ground (version 1.9) with the plateau and its walls, the wall
// ridge, the depression under water and the hole, three lightmaps and three textures;
// the 80 x 80 attribute grid of the layout above; models "testmap\crate.rsm" (a box),
// "testmap\tower.rsm" (two nodes, the top one turning) and "testmap\tile.rsm" (a flat
// grid facing upwards), placed near the middle and beyond 200 units from it; one sound
// and one effect; a world file (version 2.0) tying them; the images the map draws: the
// ground's and the models' textures, the 32 frames of water type 0 and the cell grid
// "grid.tga".
MapFiles MakeTestmap();

// "워터\water0NN.jpg", the folder in the service code page (949).
std::string WaterFrameName(int frame);

// A box model of one node, sx x sy x sz units standing on y = 0 (y grows downwards),
// with one volume box.
RsmFile MakeBoxRsm(const std::string& texture, float sx, float sy, float sz);

} // namespace testsupport
