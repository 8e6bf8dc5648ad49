/*
 * Builds two complete maps in memory, as ground, attribute grid, world, models and images, from
 * fixed formulas with no random source or input file. For testmap, the ground and the attribute
 * grid both take their heights from GroundCorners, so the two surfaces agree, and the cell types
 * come from the same rectangles. The hill map samples one height formula for both grids instead.
 * Callers get a MapFiles they may still edit; Write then turns its parts into bytes. Names tie the
 * parts together, so a texture, model or node name changed in one place must change wherever it is
 * repeated.
 */
#include "support/map_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "image_writer.h"
#include "platform/jpeg/jpeg_file.h"

namespace testsupport {

namespace {

// Twice kAttrCell, which is why attribute coordinates are halved to find their ground cell.
constexpr float kGroundCell = 10.0f;
constexpr float kAttrCell = 5.0f;

// ---- the hill map

// A low hill in the middle of the map; x and z in world units, y grows downwards.
float HillHeight(float x, float z, float radius) {
    // The radius must be above zero. The height is -20 at the centre, -15 at half the radius (1 -
    // 0.25 = 0.75 of the full height) and exactly 0 from the radius outwards, so the hill meets
    // the flat ground without a step.
    float d = std::sqrt(x * x + z * z) / radius;
    return d < 1.0f ? -20.0f * (1.0f - d * d) : 0.0f;
}

// ---- testmap

using testmap::CellRect;

// The depression has no kind of its own: its cells are Open and differ only in their heights.
// ToGround halves inclusive bounds, so a rectangle must start on an even cell and end on an odd
// one to cover whole ground cells; the plateau's 52..67 becomes 26..33.
enum class GroundKind { Open, Plateau, Wall, Hole };

// A rectangle of attribute cells as the ground cells that hold it.
constexpr CellRect ToGround(const CellRect& r) { return CellRect{r.left / 2, r.top / 2, r.right / 2, r.bottom / 2}; }

// Takes ground cells, not attribute cells. The gap is tested together with the wall, so its cells
// fall through to Open. Coordinates off the grid, such as -1, lie in none of the rectangles and
// also give Open, which lets callers ask about a neighbour without a bounds check.
GroundKind KindOf(int column, int row) {
    if (ToGround(testmap::kPlateau).Contains(column, row)) {
        return GroundKind::Plateau;
    }
    if (ToGround(testmap::kWall).Contains(column, row) && !ToGround(testmap::kWallGap).Contains(column, row)) {
        return GroundKind::Wall;
    }
    if (ToGround(testmap::kHole).Contains(column, row)) {
        return GroundKind::Hole;
    }
    return GroundKind::Open;
}

bool IsRaised(int column, int row) {
    GroundKind kind = KindOf(column, row);
    return kind == GroundKind::Plateau || kind == GroundKind::Wall;
}

// The bowl of the depression, centred in its bounds.
float BowlHeight(float x, float z) {
    // The bounds are inclusive, hence the + 1 in the centre and the radius. With 10..29 and 50..69
    // the centre is (-100, 100) in world units and the radius is 50. Heights are positive here
    // because down is positive.
    const CellRect& r = testmap::kDepression;
    const float half = static_cast<float>(testmap::kAttrSize) * kAttrCell * 0.5f;
    const float cx = static_cast<float>(r.left + r.right + 1) * 0.5f * kAttrCell - half;
    const float cz = static_cast<float>(r.top + r.bottom + 1) * 0.5f * kAttrCell - half;
    const float radius = static_cast<float>(r.right - r.left + 1) * 0.5f * kAttrCell;
    const float d = std::sqrt((x - cx) * (x - cx) + (z - cz) * (z - cz)) / radius;
    return d < 1.0f ? testmap::kDepressionDepth * (1.0f - d * d) : 0.0f;
}

// The four corner heights of a ground cell.
void GroundCorners(int column, int row, float h[4]) {
    // Corner order is (x0, z0), then one step in x, one step in z, and both; the rest of the
    // generator relies on it. Plateau and wall cells are flat. A hole keeps its ordinary heights
    // and loses only its top surface later.
    const GroundKind kind = KindOf(column, row);
    if (kind == GroundKind::Plateau || kind == GroundKind::Wall) {
        std::fill(h, h + 4, kind == GroundKind::Plateau ? testmap::kPlateauHeight : testmap::kWallHeight);
        return;
    }
    const float x0 = static_cast<float>(column - testmap::kGroundSize / 2) * kGroundCell;
    const float z0 = static_cast<float>(row - testmap::kGroundSize / 2) * kGroundCell;
    // Adjacent cells evaluate the bowl at the very same points, as the coordinates are whole
    // multiples of 10 that a float holds exactly. Shared corners therefore come out equal, and
    // MakeTestmapGround can compare them with != without raising walls inside the bowl.
    h[0] = BowlHeight(x0, z0);
    h[1] = BowlHeight(x0 + kGroundCell, z0);
    h[2] = BowlHeight(x0, z0 + kGroundCell);
    h[3] = BowlHeight(x0 + kGroundCell, z0 + kGroundCell);
}

// The height at (u, v) in 0..1 across a ground cell.
float Bilinear(const float h[4], float u, float v) {
    // Interpolates in x along both z edges first, then in z between the two results.
    const float low = h[0] + (h[1] - h[0]) * u;
    const float high = h[2] + (h[3] - h[2]) * u;
    return low + (high - low) * v;
}

// The corners of an attribute cell, taken from the ground cell under it.
void AttrCorners(int x, int y, float h[4]) {
    // Samples the ground cell's surface and not the bowl formula, so the attribute grid follows
    // the straight edges of the ground. Cell (21, 60) lies in ground cell (10, 30) and covers u
    // 0.5..1 and v 0..0.5. x and y must not be negative, since / and % would then pick the wrong
    // quarter.
    float ground[4];
    GroundCorners(x / 2, y / 2, ground);
    const float u0 = static_cast<float>(x % 2) * 0.5f;
    const float v0 = static_cast<float>(y % 2) * 0.5f;
    h[0] = Bilinear(ground, u0, v0);
    h[1] = Bilinear(ground, u0 + 0.5f, v0);
    h[2] = Bilinear(ground, u0, v0 + 0.5f);
    h[3] = Bilinear(ground, u0 + 0.5f, v0 + 0.5f);
}

// The values are indices: textures into gnd.textures, lightmaps into the order in which
// MakeTestmapGround adds them. Reordering either list without these enums changes what the
// surfaces show.
enum Texture : std::int16_t { kGrass = 0, kRock = 1, kMud = 2 };
enum Lightmap : std::uint16_t { kOpenLight = 0, kShade = 1, kWarm = 2 };

// Fills 64 intensity bytes, one per texel of an 8 x 8 tile, followed by 64 colour triples. kShade
// rises from 0x60 in column 0 to 0xB4 in column 7, the same in each row; only kWarm adds colour.
GndLightmap MakeLightmap(Lightmap kind) {
    GndLightmap lightmap{};
    for (int texel = 0; texel < 64; ++texel) {
        const int column = texel % 8;
        std::uint8_t intensity = 0xFF;
        std::uint8_t rgb[3] = {0, 0, 0};
        if (kind == kShade) {
            intensity = static_cast<std::uint8_t>(0x60 + column * 0x0C); // darker towards the wall
        } else if (kind == kWarm) {
            intensity = 0xE0;
            rgb[0] = 0x30;
            rgb[1] = 0x20;
            rgb[2] = 0x08;
        }
        lightmap[static_cast<std::size_t>(texel)] = intensity;
        for (int c = 0; c < 3; ++c) {
            lightmap[static_cast<std::size_t>(64 + 3 * texel + c)] = rgb[c];
        }
    }
    return lightmap;
}

// Appends without looking for an equal surface and returns the new index, which the caller stores
// in a cell's top, front or side. Those fields hold -1 where there is no surface.
std::int32_t AddSurface(GndFile& gnd, std::int16_t texture, std::uint16_t lightmap) {
    gnd.surfaces.push_back(
        GndSurface{{0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, texture, lightmap, 0xFFFFFFFFu});
    return static_cast<std::int32_t>(gnd.surfaces.size() - 1);
}

// Works in two passes: the first creates all cells with their tops, the second adds the vertical
// surfaces. The second needs the finished grid because it reads the neighbours at row + 1 and
// column + 1.
GndFile MakeTestmapGround() {
    GndFile gnd;
    gnd.minor = 9;
    gnd.width = testmap::kGroundSize;
    gnd.height = testmap::kGroundSize;
    gnd.textures = {"testmap\\grass.bmp", "testmap\\rock.bmp", "testmap\\mud.bmp"};
    for (Lightmap kind : {kOpenLight, kShade, kWarm}) {
        AddGndLightmap(gnd, MakeLightmap(kind));
    }
    const int size = testmap::kGroundSize;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            GndCell cell{};
            GroundCorners(column, row, cell.h);
            const GroundKind kind = KindOf(column, row);
            // True when a corner lies below the flat ground, so the bowl's dry upper slope counts
            // as well; this is not a test against the water level.
            const bool wet = std::any_of(cell.h, cell.h + 4, [](float h) { return h > 0.0f; });
            // Shade falls on cells that have a raised cell at the next lower row or column. Cell
            // (17, 10) is shaded by the wall at column 16, while (17, 18) beside the gap is not.
            // At row or column 0 the lookup uses -1, which is not raised.
            const bool shaded = !IsRaised(column, row) && (IsRaised(column, row - 1) || IsRaised(column - 1, row));
            if (kind == GroundKind::Hole) {
                cell.top = -1;
            } else if (kind == GroundKind::Open) {
                // The bowl wins over shade: a wet cell gets mud and warm light even when a raised
                // cell stands next to it.
                cell.top = AddSurface(gnd, wet ? kMud : kGrass, wet ? kWarm : (shaded ? kShade : kOpenLight));
            } else {
                cell.top = AddSurface(gnd, kRock, kOpenLight);
            }
            cell.front = -1;
            cell.side = -1;
            gnd.cells.push_back(cell);
        }
    }
    // Walls where a cell's edge does not meet its neighbour's.
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // This reference stays valid through the calls below, because AddSurface grows
            // gnd.surfaces and leaves gnd.cells alone.
            GndCell& cell = gnd.cells[static_cast<std::size_t>(column + row * size)];
            if (row + 1 < size) {
                const GndCell& next = gnd.cells[static_cast<std::size_t>(column + (row + 1) * size)];
                // The far z edge (corners 2 and 3) is compared with the next row's near edge (0
                // and 1). Only the cell with the lower index owns the surface, so an edge never
                // gets two. The last row and column have no neighbour and keep -1.
                if (cell.h[2] != next.h[0] || cell.h[3] != next.h[1]) {
                    cell.front = AddSurface(gnd, kRock, kShade);
                }
            }
            if (column + 1 < size) {
                const GndCell& next = gnd.cells[static_cast<std::size_t>(column + 1 + row * size)];
                if (cell.h[1] != next.h[0] || cell.h[3] != next.h[2]) {
                    cell.side = AddSurface(gnd, kRock, kShade);
                }
            }
        }
    }
    return gnd;
}

GatFile MakeTestmapAttr() {
    GatFile gat;
    gat.width = testmap::kAttrSize;
    gat.height = testmap::kAttrSize;
    for (int y = 0; y < gat.height; ++y) {
        for (int x = 0; x < gat.width; ++x) {
            GatCell cell{};
            AttrCorners(x, y, cell.h);
            // TypeAt works out the heights again by itself, so editing cell.h here would not
            // change the type.
            cell.type = testmap::TypeAt(x, y);
            gat.cells.push_back(cell);
        }
    }
    return gat;
}

// Builds 8 vertices and 12 triangles. The node uses texture 0, so the file that receives it must
// have at least one texture.
RsmNode MakeBoxNode(const std::string& name, float sx, float sy, float sz) {
    RsmNode node;
    node.name = name;
    node.textures.push_back(0);
    const float hx = sx * 0.5f;
    const float hz = sz * 0.5f;
    // The nesting order fixes the vertex numbers that the side table uses: x changes fastest, then
    // z, then y, with the bottom first. In a 10 x 10 x 10 box, vertex 5 is (5, -10, -5).
    for (float y : {0.0f, -sy}) {
        for (float z : {-hz, hz}) {
            for (float x : {-hx, hx}) {
                node.vertices.push_back({x, y, z});
            }
        }
    }
    node.texVertices = {
        {0xFFFFFFFFu, 0.0f, 0.0f}, {0xFFFFFFFFu, 1.0f, 0.0f}, {0xFFFFFFFFu, 0.0f, 1.0f}, {0xFFFFFFFFu, 1.0f, 1.0f}};
    // Corners of each side (vertex = x bit + 2 z bit + 4 top bit).
    const std::uint16_t sides[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5},
                                       {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}};
    for (const auto& side : sides) {
        for (int half = 0; half < 2; ++half) {
            RsmFace face;
            // The two triangles share the diagonal between corners 1 and 2. The same corner number
            // picks the texture vertex, so each side shows the whole texture once.
            const int corners[2][3] = {{0, 1, 2}, {1, 3, 2}};
            for (int i = 0; i < 3; ++i) {
                const int corner = corners[half][i];
                face.vertex[i] = side[corner];
                face.texVertex[i] = static_cast<std::uint16_t>(corner);
            }
            // Opposite sides are listed with the same winding, so one of each pair would face
            // inwards; drawing both sides keeps the box closed from every direction.
            face.twoSided = 1;
            node.faces.push_back(face);
        }
    }
    return node;
}

RsmFile MakeTowerRsm() {
    RsmFile file;
    file.shading = 1;
    file.animLen = 100;
    file.textures.push_back("testmap\\tower.bmp");
    file.mainNode = "base";
    file.nodes.push_back(MakeBoxNode("base", 16.0f, 40.0f, 16.0f));
    RsmNode lamp = MakeBoxNode("lamp", 6.0f, 6.0f, 6.0f);
    lamp.parentName = "base";
    // Puts the lamp's bottom on top of the base, which is 40 high; parentName has to match the
    // base's node name.
    lamp.position[1] = -40.0f;
    // A turn about the vertical axis over the animation.
    const float s = std::sqrt(0.5f);
    // Each key is a frame followed by a quaternion x, y, z, w: no turn at 0, a quarter turn at 50
    // (sine and cosine of 45 degrees) and a half turn at 100, the animation length.
    lamp.rotKeys = {{0, 0.0f, 0.0f, 0.0f, 1.0f}, {50, 0.0f, s, 0.0f, s}, {100, 0.0f, 1.0f, 0.0f, 0.0f}};
    file.nodes.push_back(lamp);
    RsmBox box;
    // Sizes are half extents. 23 is half of the 40 + 6 total height, and the centre at -23 makes
    // the box span 0 to -46. The turning lamp's corners reach about 4.2 units from the axis, well
    // within the 8.
    box.size[0] = 8.0f;
    box.size[1] = 23.0f;
    box.size[2] = 8.0f;
    box.position[1] = -23.0f;
    file.boxes.push_back(box);
    return file;
}

RswObject ModelObject(const std::string& name, const std::string& model, const std::string& node, float x, float y,
                      float z, float turn) {
    RswObject object;
    // The type has to agree with the member that is filled in: here 1 goes with model, while the
    // map builders pair 3 with sound and 4 with effect.
    object.type = 1;
    object.model.name = name;
    object.model.modelName = model;
    object.model.nodeName = node;
    object.model.position[0] = x;
    object.model.position[1] = y;
    object.model.position[2] = z;
    object.model.rotation[1] = turn;
    return object;
}

// ---- testmap's images

// A repeatable noise value in -range..range for a pixel and a seed.
int Noise(int x, int y, int seed, int range) {
    // Unsigned arithmetic wraps by definition, so the same inputs give the same value on every
    // platform. Range 14 takes h % 29 and subtracts 14, giving -14..14. Painters use different
    // seeds so that their patterns do not line up.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<int>(h % static_cast<std::uint32_t>(2 * range + 1)) - range;
}

DWORD Rgb(int r, int g, int b) {
    // Clamping comes before the shifts, as a negative or too large channel would otherwise spill
    // into its neighbours.
    auto clamp = [](int v) { return static_cast<DWORD>(std::clamp(v, 0, 255)); };
    return 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

using PixelFn = DWORD (*)(int x, int y);

// Emits rows from y = 0 with x running fastest. The size must suit the painter: CratePixel, for
// one, has the edges of a 32-pixel image built in.
std::vector<DWORD> Paint(int size, PixelFn pixel) {
    std::vector<DWORD> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            pixels.push_back(pixel(x, y));
        }
    }
    return pixels;
}

DWORD GrassPixel(int x, int y) {
    const int n = Noise(x, y, 1, 14);
    // Darkens one pixel in 11 along a row. The marks begin at x = 0 in row 0, x = 9 in row 1 and x
    // = 7 in row 2, which makes slanting streaks.
    const int blade = (x * 7 + y * 3) % 11 == 0 ? -22 : 0;
    return Rgb(70 + n / 2 + blade, 132 + n + blade, 50 + n / 2);
}

// Stones of 16 x 16 in rows shifted by half a stone, with dark joints.
DWORD RockPixel(int x, int y) {
    const int shifted = x + ((y / 16) % 2) * 8;
    if (y % 16 == 0 || shifted % 16 == 0) {
        return Rgb(70, 66, 62);
    }
    // The first noise is constant within a stone and gives it its own tint; the second adds grain
    // per pixel. Together they stay within -22..22.
    const int n = Noise(shifted / 16, y / 16, 2, 16) + Noise(x, y, 3, 6);
    return Rgb(132 + n, 126 + n, 118 + n);
}

DWORD MudPixel(int x, int y) {
    // Fine grain per pixel plus blotches of 4 x 4 pixels.
    const int n = Noise(x, y, 4, 10) + Noise(x / 4, y / 4, 5, 8);
    return Rgb(112 + n, 86 + n, 58 + n / 2);
}

DWORD CratePixel(int x, int y) {
    // A border three pixels wide and both diagonals form the braces. Dividing y by 4 in the noise
    // below stretches the grain into short vertical strokes.
    const bool frame = x < 3 || y < 3 || x > 28 || y > 28 || x == y || x == 31 - y;
    const int n = Noise(x, y / 4, 6, 8);
    return frame ? Rgb(92 + n, 60 + n, 30) : Rgb(168 + n, 124 + n, 70 + n);
}

DWORD TowerPixel(int x, int y) {
    // The layout of RockPixel at half the scale: 8 x 8 bricks, with odd rows shifted by 4.
    const int shifted = x + ((y / 8) % 2) * 4;
    if (y % 8 == 0 || shifted % 8 == 0) {
        return Rgb(90, 90, 96);
    }
    return Rgb(180 + Noise(x, y, 7, 8), 176, 168);
}

DWORD TilePixel(int x, int y) { return ((x / 8 + y / 8) % 2) != 0 ? Rgb(210, 200, 180) : Rgb(150, 120, 100); }

// White edges one texel wide around a transparent middle.
std::vector<DWORD> GridPixels(int size) {
    std::vector<DWORD> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            pixels.push_back(edge ? 0xFFFFFFFFu : 0x00000000u);
        }
    }
    return pixels;
}

// Frame `frame` of 32 of blue water whose ripples run along the diagonal.
std::string WaterFrame(int frame) {
    constexpr int size = 64;
    constexpr double kTurn = 6.283185307179586;
    std::vector<std::uint8_t> bgr;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Both waves repeat after 64 pixels in x and y, so the image tiles without a seam.
            // Over 32 frames they advance by one and two whole turns, so frame 31 leads back
            // smoothly into frame 0.
            const double wave = std::sin(kTurn * ((x + y) / 32.0 + frame / 32.0)) +
                                0.5 * std::sin(kTurn * ((x - 2 * y) / 64.0 - frame / 16.0));
            // The wave stays within -1.5..1.5, so light stays within -36..36. The bytes are pushed
            // as blue, green, red, as the encoder call expects.
            const int light = static_cast<int>(24.0 * wave);
            bgr.push_back(static_cast<std::uint8_t>(std::clamp(190 + light, 0, 255)));
            bgr.push_back(static_cast<std::uint8_t>(std::clamp(120 + light, 0, 255)));
            bgr.push_back(static_cast<std::uint8_t>(std::clamp(40 + light / 2, 0, 255)));
        }
    }
    std::string jpeg;
    platform::jpeg::EncodeBgr(bgr.data(), size, size, size * 3, &jpeg, 90);
    return jpeg;
}

std::vector<std::pair<std::string, std::string>> MakeTestmapImages() {
    std::vector<std::pair<std::string, std::string>> images;
    // These paths repeat the names in the ground's texture list and the models; they carry no
    // "texture\" because Write adds it.
    const std::pair<const char*, PixelFn> ground[] = {
        {"testmap\\grass.bmp", GrassPixel}, {"testmap\\rock.bmp", RockPixel}, {"testmap\\mud.bmp", MudPixel}};
    for (const auto& [path, pixel] : ground) {
        images.emplace_back(path, WriteBmp24(64, 64, Paint(64, pixel)));
    }
    const std::pair<const char*, PixelFn> models[] = {
        {"testmap\\crate.bmp", CratePixel}, {"testmap\\tower.bmp", TowerPixel}, {"testmap\\tile.bmp", TilePixel}};
    for (const auto& [path, pixel] : models) {
        images.emplace_back(path, WriteBmp24(32, 32, Paint(32, pixel)));
    }
    for (int frame = 0; frame < 32; ++frame) {
        images.emplace_back(WaterFrameName(frame), WaterFrame(frame));
    }
    // A TGA instead of a BMP because the middle is transparent, and a 24-bit bitmap has no alpha
    // channel.
    images.emplace_back("grid.tga", WriteTga(8, 8, GridPixels(8)));
    return images;
}

} // namespace

std::string WaterFrameName(int frame) {
    char name[32];
    // Pads to two digits: frame 7 gives "water007.jpg" and frame 31 gives "water031.jpg".
    std::snprintf(name, sizeof(name), "water0%02d.jpg", frame);
    return std::string("\xBF\xF6\xC5\xCD\\") + name; // 워터 (water)
}

// Image paths get their folder here, but model paths must already begin with "model\". Changing
// name after the map is built renames the three main files only; groundName and attrName inside
// the world keep the old name and have to be changed too.
std::vector<std::pair<std::string, std::string>> MapFiles::Write() const {
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back(name + ".gnd", WriteGnd(ground));
    files.emplace_back(name + ".gat", WriteGat(attr));
    files.emplace_back(name + ".rsw", WriteRsw(world));
    for (const auto& [path, model] : models) {
        files.emplace_back(path, WriteRsm(model));
    }
    for (const auto& [path, bytes] : images) {
        files.emplace_back("texture\\" + path, bytes);
    }
    return files;
}

MapFiles MakeHillMap(const std::string& name, int width, int height) {
    // 30 percent of the shorter side: a 20 x 20 ground is 200 units wide and gets a radius of 60,
    // which leaves flat ground between the hill and the edge.
    const float radius = static_cast<float>(std::min(width, height)) * kGroundCell * 0.3f;
    MapFiles map;
    map.name = name;

    map.ground = MakeFlatGnd(width, height, 9);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            float x0 = static_cast<float>(column - width / 2) * kGroundCell;
            float z0 = static_cast<float>(row - height / 2) * kGroundCell;
            GndCell& cell = map.ground.cells[static_cast<std::size_t>(column + row * width)];
            cell.h[0] = HillHeight(x0, z0, radius);
            cell.h[1] = HillHeight(x0 + kGroundCell, z0, radius);
            cell.h[2] = HillHeight(x0, z0 + kGroundCell, radius);
            cell.h[3] = HillHeight(x0 + kGroundCell, z0 + kGroundCell, radius);
        }
    }

    GatFile& gat = map.attr;
    gat.width = width * 2;
    gat.height = height * 2;
    for (int row = 0; row < gat.height; ++row) {
        for (int column = 0; column < gat.width; ++column) {
            float x0 = static_cast<float>(column - gat.width / 2) * kAttrCell;
            float z0 = static_cast<float>(row - gat.height / 2) * kAttrCell;
            bool border = row == 0 || column == 0 || row == gat.height - 1 || column == gat.width - 1;
            // Heights come straight from the hill formula at 5-unit steps and are not interpolated
            // from the ground cells as in testmap. Only the outermost ring of cells gets type 1.
            gat.cells.push_back(
                GatCell{{HillHeight(x0, z0, radius), HillHeight(x0 + kAttrCell, z0, radius),
                         HillHeight(x0, z0 + kAttrCell, radius), HillHeight(x0 + kAttrCell, z0 + kAttrCell, radius)},
                        border ? 1u : 0u});
        }
    }

    RswFile& rsw = map.world;
    rsw.groundName = name + ".gnd";
    rsw.attrName = name + ".gat";
    rsw.waterLevel = 5.0f;
    // The model name is relative to "model\" and so refers to the crate added to map.models below.
    rsw.objects.push_back(ModelObject("crate01", "sample\\crate.rsm", "root", kGroundCell * 2.0f, 0.0f, 0.0f, 0.0f));
    RswObject sound;
    sound.type = 3;
    sound.sound.name = "wind01";
    sound.sound.waveName = "ambient\\wind.wav";
    rsw.objects.push_back(sound);
    RswObject effect;
    effect.type = 4;
    effect.effect.name = "sparkle01";
    effect.effect.effectId = 47;
    rsw.objects.push_back(effect);

    map.models.emplace_back("model\\sample\\crate.rsm", MakeGridRsm(4, 5));
    return map;
}

// mainNode has to equal the node's name. The volume box uses half extents around its middle: for a
// 10 x 10 x 10 box that is 5 each way around y = -5, spanning -10 to 0.
RsmFile MakeBoxRsm(const std::string& texture, float sx, float sy, float sz) {
    RsmFile file;
    file.shading = 1;
    file.textures.push_back(texture);
    file.mainNode = "box";
    file.nodes.push_back(MakeBoxNode("box", sx, sy, sz));
    RsmBox box;
    box.size[0] = sx * 0.5f;
    box.size[1] = sy * 0.5f;
    box.size[2] = sz * 0.5f;
    box.position[1] = -sy * 0.5f;
    file.boxes.push_back(box);
    return file;
}

unsigned testmap::TypeAt(int x, int y) {
    const int last = kAttrSize - 1;
    // Tested first, so coordinates outside the grid also count as blocked and never reach
    // AttrCorners.
    if (x <= 0 || y <= 0 || x >= last || y >= last) {
        return 1;
    }
    if ((kWall.Contains(x, y) && !kWallGap.Contains(x, y)) || kHole.Contains(x, y)) {
        return 1;
    }
    if (kPlateau.Contains(x, y)) {
        // Columns and rows 52 and 67 form the rim; 53..66 inside it are type 0.
        const bool rim = x == kPlateau.left || x == kPlateau.right || y == kPlateau.top || y == kPlateau.bottom;
        return rim ? 5 : 0;
    }
    if (kDepression.Contains(x, y)) {
        float h[4];
        AttrCorners(x, y, h);
        // The mean of the four corners is the height at the cell's centre, and larger means
        // deeper. Cell (20, 60) averages 19.6 and becomes water; cell (10, 50), in the corner of
        // the bounds, lies at 0 and falls through to type 0.
        if ((h[0] + h[1] + h[2] + h[3]) * 0.25f > kWaterLevel) {
            return 3;
        }
    }
    return 0;
}

MapFiles MakeTestmap() {
    MapFiles map;
    map.name = testmap::kName;
    map.ground = MakeTestmapGround();
    map.attr = MakeTestmapAttr();

    RswFile& rsw = map.world;
    rsw.name = testmap::kName;
    rsw.groundName = map.name + ".gnd";
    rsw.attrName = map.name + ".gat";
    rsw.waterLevel = testmap::kWaterLevel;
    // 40 cells of 10 units give 200, so the extents run from -200 to 200 on both axes.
    const float half = static_cast<float>(testmap::kGroundSize) * kGroundCell * 0.5f;
    rsw.extent[0] = static_cast<std::int32_t>(-half);
    rsw.extent[1] = static_cast<std::int32_t>(half);
    rsw.extent[2] = static_cast<std::int32_t>(-half);
    rsw.extent[3] = static_cast<std::int32_t>(half);
    // Near the middle: a crate, the tower on the plateau and a tile by the water; beyond
    // 200 units: two crates in the corners.
    rsw.objects.push_back(ModelObject("crate01", "testmap\\crate.rsm", "box", 20.0f, 0.0f, 20.0f, 0.0f));
    // The plateau spans 60..140 in x and z, so (100, 100) is its centre, and using its height as y
    // stands the tower on top.
    rsw.objects.push_back(
        ModelObject("tower01", "testmap\\tower.rsm", "base", 100.0f, testmap::kPlateauHeight, 100.0f, 0.0f));
    // The ground here is flat at 0, so y = -3 holds the tile 3 units above it. The scale widens it
    // in x and z only.
    RswObject tile = ModelObject("tile01", "testmap\\tile.rsm", "root", -50.0f, -3.0f, 40.0f, 0.0f);
    tile.model.scale[0] = 5.0f;
    tile.model.scale[2] = 5.0f;
    rsw.objects.push_back(tile);
    // Each coordinate stays inside the 200-unit extent; it is the diagonal distance that exceeds
    // 200, at about 240 here and 227 for the next crate.
    rsw.objects.push_back(ModelObject("crate02", "testmap\\crate.rsm", "box", -170.0f, 0.0f, -170.0f, 45.0f));
    rsw.objects.push_back(ModelObject("crate03", "testmap\\crate.rsm", "box", 170.0f, 0.0f, -150.0f, 0.0f));
    RswObject sound;
    sound.type = 3;
    sound.sound.name = "wind01";
    sound.sound.waveName = "ambient\\wind.wav";
    sound.sound.position[0] = -100.0f;
    sound.sound.position[2] = 100.0f;
    rsw.objects.push_back(sound);
    RswObject effect;
    effect.type = 4;
    effect.effect.name = "sparkle01";
    effect.effect.effectId = 47;
    // The centre of the bowl, at the water surface; the sound above shares its x and z.
    effect.effect.position[0] = -100.0f;
    effect.effect.position[1] = testmap::kWaterLevel;
    effect.effect.position[2] = 100.0f;
    rsw.objects.push_back(effect);

    map.models.emplace_back("model\\testmap\\crate.rsm", MakeBoxRsm("testmap\\crate.bmp", 10.0f, 10.0f, 10.0f));
    map.models.emplace_back("model\\testmap\\tower.rsm", MakeTowerRsm());
    RsmFile tileModel = MakeGridRsm(4, 5);
    tileModel.textures[0] = "testmap\\tile.bmp";
    // Turned to face upwards: a model face shows the side its normal points away from.
    for (RsmFace& face : tileModel.nodes[0].faces) {
        // Swapping two corners reverses the winding. The texture vertices must be swapped with
        // them, or the image would be skewed across each triangle.
        std::swap(face.vertex[1], face.vertex[2]);
        std::swap(face.texVertex[1], face.texVertex[2]);
    }
    map.models.emplace_back("model\\testmap\\tile.rsm", tileModel);
    map.images = MakeTestmapImages();
    return map;
}

} // namespace testsupport
