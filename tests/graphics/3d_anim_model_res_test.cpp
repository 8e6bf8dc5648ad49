/*
 * Checks how C3dAnimModelRes reads its model files and lights their nodes. Sample describes a
 * model of two quads, WriteRsx turns the description into bytes, and Load reads them back; tests
 * change the description in between to get other versions, shapes and damaged files. Light then
 * writes one packed colour per face corner into cornerColors, three for each face in file order,
 * and passes on to the children. The fixture's texture and message box records show which locks
 * are held and which errors were reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/format_test_fixture.h"
#include "graphics/formats/3d_anim_model_res.h"
#include "support/rsx_writer.h"

using formattest::FormatTest;
using testsupport::RsmFace;
using testsupport::RsmTexVertex;
using testsupport::RsxFile;
using testsupport::RsxNode;
using testsupport::WriteRsx;

namespace {

// Uses the same numbers for vertices and texture vertices, so a test that moves one of the two has
// to change that table alone.
RsmFace Face(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::int32_t group = 0) {
    RsmFace face;
    face.vertex[0] = face.texVertex[0] = a;
    face.vertex[1] = face.texVertex[1] = b;
    face.vertex[2] = face.texVertex[2] = c;
    face.smoothGroup = group;
    return face;
}

// A flat quad on the x-z plane whose normals point along +y, lifted by 1 per frame.
RsxNode Quad(const std::string& name, const std::string& parent, int frames, bool shared) {
    RsxNode node;
    node.name = name;
    node.parentName = parent;
    node.textures = {0};
    node.vertexCount = 4;
    // The height equals the frame number, so a vertex's y tells which frame it was read from.
    for (int f = 0; f < frames; ++f) {
        float y = float(f);
        node.frames.push_back({{0, y, 0}, {1, y, 0}, {0, y, 1}, {1, y, 1}});
    }
    // Shared texture vertices are written as one set even when there are no frames; otherwise
    // there is one set per frame, with the set number as the u of corner 0.
    int sets = shared ? 1 : frames;
    node.shared = shared ? 1 : 0;
    for (int s = 0; s < sets; ++s) {
        // Corner 3 carries a colour word in every set.
        node.texVertexSets.push_back({{0, float(s), 0}, {0, 1, 0}, {0, 0, 1}, {0xFF808080u, 1, 1}});
    }
    // The six corners are vertices 0, 1, 2, 1, 3, 2 in this order. So cornerColors[1] and [3] both
    // belong to vertex 1, and [4] belongs to vertex 3.
    node.faces = {Face(0, 1, 2), Face(1, 3, 2)};
    return node;
}

// The header values differ from the defaults the loader falls back on, so a field that was read
// can be told from one that was skipped.
RsxFile Sample(std::uint8_t major, std::uint8_t minor, int frames = 4, bool shared = true) {
    RsxFile file;
    file.major = major;
    file.minor = minor;
    file.headerFactor = 2.5f;
    file.headerVector[0] = 1.0f;
    file.headerVector[1] = 2.0f;
    file.headerVector[2] = 3.0f;
    file.headerLevel = 77;
    file.shading = 1;
    file.frameCount = frames;
    file.headerValue = 42;
    file.textures = {"effect\\glow.bmp", "effect\\dark.bmp"};
    file.mainNode = "body";
    file.nodes = {Quad("body", "", frames, shared), Quad("wing", "body", frames, shared)};
    // The wing lists the textures in reverse, so its texture 0 is entry 1 of the model's table.
    // This tells a lookup through the table from a plain copy of the index.
    file.nodes[1].textures = {1, 0};
    return file;
}

class AnimModelTest : public FormatTest {
protected:
    // Loads into the shared m_model, so node references taken before a second call must not be
    // used after it.
    bool LoadRsx(const RsxFile& file) {
        WriteData("test.rsx", WriteRsx(file));
        return m_model.Load("test.rsx");
    }

    // Alpha is the top byte, then red, green and blue: Pack(200, 255, 127, 63) is 0xC8FF7F3F. The
    // casts come before the shifts because an alpha above 127 would not fit in a signed int.
    static std::uint32_t Pack(int alpha, int r, int g, int b) {
        return (std::uint32_t(alpha) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
    }

    C3dAnimModelRes m_model;
    // With the light along the normals the sums are 1, 0.5 and 0.25. Times 255 and cut to
    // integers, this gives the 255, 127 and 63 expected in the tests below.
    const float m_diffuse[3] = {1.0f, 0.5f, 0.0f};
    const float m_ambient[3] = {0.0f, 0.0f, 0.25f};
    const C3dVector m_up{0.0f, 1.0f, 0.0f};
};

// The factor and the vector are read from version 1.2 on and the level from 1.3, otherwise they
// keep 1, 0 and 255. The major number must be 1: 2.3 gets neither, although its minor number is
// high enough.
TEST_F(AnimModelTest, HeaderFieldsDependOnTheVersion) {
    struct Case {
        int major, minor;
        bool factor, level;
    } cases[] = {{1, 3, true, true},   {1, 2, true, false},  {1, 1, false, false},
                 {1, 0, false, false}, {2, 3, false, false}, {0, 9, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        C3dAnimModelRes model;
        WriteData("v.rsx", WriteRsx(Sample(std::uint8_t(c.major), std::uint8_t(c.minor))));
        ASSERT_TRUE(model.Load("v.rsx"));
        EXPECT_EQ(model.GetHeaderFactor(), c.factor ? 2.5f : 1.0f);
        EXPECT_EQ(model.GetHeaderVector().z, c.factor ? 3.0f : 0.0f);
        EXPECT_EQ(model.GetHeaderLevel(), c.level ? 77 : 255);
        EXPECT_EQ(model.GetShading(), 1);
        EXPECT_EQ(model.GetFrameCount(), 4);
        EXPECT_EQ(model.GetHeaderValue(), 42);
        ASSERT_EQ(model.GetNodes().size(), 2u);
        EXPECT_EQ(model.GetRootNames(), std::vector<std::string>{"body"});
    }
}

TEST_F(AnimModelTest, FramesHoldTheirVerticesAndSharedOrOwnTextureVertices) {
    ASSERT_TRUE(LoadRsx(Sample(1, 3, 4, true)));
    const C3dAnimModelResNode& body = *m_model.GetNodes()[0];
    EXPECT_EQ(body.vertexCount, 4);
    EXPECT_EQ(body.texVertexCount, 4);
    EXPECT_EQ(body.sharedTexVertices, 1);
    ASSERT_EQ(body.frames.size(), 4u);
    EXPECT_EQ(body.frames[3].vertices[2].y, 3.0f);
    // A shared set is kept in frame 0 alone; the later frames have an empty list, so code that
    // needs texture vertices must check the shared flag.
    EXPECT_EQ(body.frames[0].texVertices.size(), 4u);
    EXPECT_TRUE(body.frames[1].texVertices.empty());
    EXPECT_EQ(body.frames[0].texVertices[3].color, 0xFF808080u);
    // Two faces with three corners each.
    EXPECT_EQ(body.cornerColors.size(), 6u);

    ASSERT_TRUE(LoadRsx(Sample(1, 3, 4, false)));
    const C3dAnimModelResNode& own = *m_model.GetNodes()[0];
    ASSERT_EQ(own.frames.size(), 4u);
    for (int f = 0; f < 4; ++f) {
        ASSERT_EQ(own.frames[f].texVertices.size(), 4u);
        // Each set was written with its own number as u, so this shows that the sets went to the
        // right frames.
        EXPECT_EQ(own.frames[f].texVertices[0].u, float(f));
    }
}

TEST_F(AnimModelTest, NodesFormTheirTreeAndLockTheirTextures) {
    ASSERT_TRUE(LoadRsx(Sample(1, 3)));
    const auto& nodes = m_model.GetNodes();
    // The parent and child links are plain pointers to nodes that the model's list owns, so they
    // end with that list.
    EXPECT_EQ(nodes[1]->parent, nodes[0].get());
    EXPECT_EQ(nodes[0]->children, std::vector<C3dAnimModelResNode*>{nodes[1].get()});
    EXPECT_EQ(m_model.FindNode("wing"), nodes[1].get());
    EXPECT_EQ(m_model.FindNode("win"), nullptr);
    // Every texture name is looked up as it is read; node textures are locked.
    EXPECT_EQ(m_textures.Requests()[0], "effect\\glow.bmp");
    EXPECT_EQ(m_textures.Requests()[1], "effect\\dark.bmp");
    // The body locks entry 0 and the wing locks entries 1 and 0, which makes two locks for the
    // first name and one for the second.
    EXPECT_EQ(m_textures.Locks("effect\\glow.bmp"), 2);
    EXPECT_EQ(m_textures.Locks("effect\\dark.bmp"), 1);
    EXPECT_EQ(m_textures.NameOf(nodes[1]->textures[0]), "effect\\dark.bmp");
    m_model.Reset();
    EXPECT_EQ(m_textures.HeldLocks(), 0);
    EXPECT_TRUE(m_model.GetNodes().empty());
}

// The start and the end marker are both checked, one in each node, and each failed load shows one
// box. Nodes read before the failure may hold locks, which Reset has to give back.
TEST_F(AnimModelTest, MarkersInTheOtherByteOrderAreDataCorrupt) {
    RsxFile file = Sample(1, 3);
    file.nodes[1].startMarker = 0x78563412;
    EXPECT_FALSE(LoadRsx(file));
    file = Sample(1, 3);
    file.nodes[0].endMarker = 0x78563412;
    EXPECT_FALSE(LoadRsx(file));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(2, "data corrupt"));
    m_model.Reset();
    EXPECT_EQ(m_textures.HeldLocks(), 0);
}

// The second file is older and smaller than the first, so whatever it does not set must be back at
// its default: level 255, factor 1, and no lock left from the wing's texture.
TEST_F(AnimModelTest, LoadStartsFromAResetObject) {
    ASSERT_TRUE(LoadRsx(Sample(1, 3)));
    RsxFile plain = Sample(1, 0, 2);
    plain.nodes.pop_back();
    ASSERT_TRUE(LoadRsx(plain));
    EXPECT_EQ(m_model.GetNodes().size(), 1u);
    EXPECT_EQ(m_model.GetRootNames().size(), 1u);
    EXPECT_EQ(m_model.GetHeaderLevel(), 255);
    EXPECT_EQ(m_model.GetHeaderFactor(), 1.0f);
    EXPECT_EQ(m_model.GetFrameCount(), 2);
    EXPECT_EQ(m_textures.Locks("effect\\dark.bmp"), 0);
}

TEST_F(AnimModelTest, FlatLightingPacksEachCorner) {
    ASSERT_TRUE(LoadRsx(Sample(1, 3)));
    C3dAnimModelResNode& body = *m_model.GetNodes()[0];
    // The arguments after the matrix are the frame, the light direction, the diffuse and ambient
    // colours, the shading type and the alpha.
    body.Light(g_identityMatrix, 2, m_up, m_diffuse, m_ambient, 1, 200);
    // Full light: red 1, green 0.5, blue 0.25; corner 3 (colour word set) scales by 128.
    EXPECT_EQ(body.cornerColors[0], Pack(200, 255, 127, 63));
    EXPECT_EQ(body.cornerColors[1], Pack(200, 255, 127, 63));
    // The colour word's channels are 0x80, so the sums are scaled by 128 in place of 255: 1, 0.5
    // and 0.25 become 128, 64 and 32.
    EXPECT_EQ(body.cornerColors[4], Pack(200, 128, 64, 32)); // face 1, corner 1 is vertex 3
    // The children are lit with the same arguments.
    EXPECT_EQ(m_model.GetNodes()[1]->cornerColors[0], Pack(200, 255, 127, 63));
    // Turned upside down, the faces look away: ambient only.
    C3dMatrix flip;
    // Half a turn about x takes the normals from +y to -y. The diffuse part then has to stop at
    // zero and not go negative, which leaves blue 0.25 * 255 = 63.
    flip.MakeRotationX(3.1415926f);
    body.Light(flip, 0, m_up, m_diffuse, m_ambient, 1, 255);
    EXPECT_EQ(body.cornerColors[0], Pack(255, 0, 0, 63));
}

TEST_F(AnimModelTest, SmoothLightingUsesTheTransformedCornerNormals) {
    RsxFile file = Sample(1, 3);
    file.shading = 2;
    // Tilt the second face of frame 0 so that the shared vertices average.
    file.nodes[0].frames[0][3] = {1.0f, 1.0f, 1.0f};
    ASSERT_TRUE(LoadRsx(file));
    C3dAnimModelResNode& body = *m_model.GetNodes()[0];
    // The shading type comes from this argument; the tests pass other values for a loaded model
    // without changing its file.
    body.Light(g_identityMatrix, 0, m_up, m_diffuse, m_ambient, 2, 255);
    // Vertex 0 only touches the flat face: full light.
    EXPECT_EQ(body.cornerColors[0], Pack(255, 255, 127, 63));
    // Vertex 1 averages the flat and the tilted face: less than full light.
    std::uint32_t shared = body.cornerColors[1];
    EXPECT_EQ(shared, body.cornerColors[3]);
    // The tilted face's normal has y = 1 / sqrt(3), about 0.58, which alone would give a red of
    // about 147. A value between 200 and 255 therefore needs both faces mixed.
    EXPECT_LT((shared >> 16) & 0xFF, 255u);
    EXPECT_GT((shared >> 16) & 0xFF, 200u);
    // A different smoothing group keeps the faces apart.
    file.nodes[0].faces[1].smoothGroup = 9;
    ASSERT_TRUE(LoadRsx(file));
    C3dAnimModelResNode& split = *m_model.GetNodes()[0];
    split.Light(g_identityMatrix, 0, m_up, m_diffuse, m_ambient, 2, 255);
    // With separate groups, corner 1 sees the flat face alone and is fully lit, while corner 3 is
    // the same vertex lit through the tilted face.
    EXPECT_EQ(split.cornerColors[1], Pack(255, 255, 127, 63));
    EXPECT_NE(split.cornerColors[3], split.cornerColors[1]);
}

// Type 0 gives white with the requested alpha and no message. An unknown type gives the same
// colours but reports once per node.
TEST_F(AnimModelTest, ShadingNoneAndUnknownGiveWhite) {
    ASSERT_TRUE(LoadRsx(Sample(1, 3)));
    C3dAnimModelResNode& body = *m_model.GetNodes()[0];
    body.Light(g_identityMatrix, 0, m_up, m_diffuse, m_ambient, 0, 0x40);
    for (std::uint32_t colour : body.cornerColors) {
        EXPECT_EQ(colour, 0x40FFFFFFu);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
    body.Light(g_identityMatrix, 0, m_up, m_diffuse, m_ambient, 3, 0x80);
    for (std::uint32_t colour : body.cornerColors) {
        EXPECT_EQ(colour, 0x80FFFFFFu);
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(2, "Invalid Shade Type")); // body and its child
}

// Without frame data there are no positions to take normals from, so both shading types must fall
// back to white with the requested alpha.
TEST_F(AnimModelTest, ModelsWithoutFramesLoadAndLightSafely) {
    RsxFile file = Sample(1, 3, 0, true);
    ASSERT_TRUE(LoadRsx(file));
    C3dAnimModelResNode& body = *m_model.GetNodes()[0];
    EXPECT_TRUE(body.frames.empty());
    for (int shading : {1, 2}) {
        body.Light(g_identityMatrix, 0, m_up, m_diffuse, m_ambient, shading, 0x20);
        for (std::uint32_t colour : body.cornerColors) {
            EXPECT_EQ(colour, 0x20FFFFFFu);
        }
    }
    // A frame beyond the model's frames is treated the same way.
    ASSERT_TRUE(LoadRsx(Sample(1, 3, 2, false)));
    // The model has frames 0 and 1, so frame 5 must be caught before it is used as an index.
    m_model.GetNodes()[0]->Light(g_identityMatrix, 5, m_up, m_diffuse, m_ambient, 2, 0x10);
    EXPECT_EQ(m_model.GetNodes()[0]->cornerColors[0], 0x10FFFFFFu);
}

// With no vertices a frame takes no bytes, so a file may claim 2,147,483,647 frames and still be
// complete. The frame list must therefore not be sized from the header's count.
TEST_F(AnimModelTest, AFrameCountWithoutDataCostsNoMemory) {
    RsxFile file = Sample(1, 3, 0, true);
    file.frameCount = 0x7FFFFFFF;
    file.nodes.resize(1);
    file.nodes[0].vertexCount = 0;
    file.nodes[0].faces.clear();
    ASSERT_TRUE(LoadRsx(file));
    const C3dAnimModelResNode& node = *m_model.GetNodes()[0];
    EXPECT_EQ(m_model.GetFrameCount(), 0x7FFFFFFF);
    ASSERT_EQ(node.frames.size(), 1u); // holds the shared texture vertices
    EXPECT_EQ(node.frames[0].texVertices.size(), 4u);
    // Vertices for that many frames are not in the file.
    file.nodes[0].vertexCount = 1;
    // One vertex per frame would need three floats for each of the claimed frames, so the load has
    // to fail for lack of data.
    EXPECT_FALSE(LoadRsx(file));
}

// The indices 40000 to 40003 fit in an unsigned 16-bit value but not in a signed one, where they
// would turn negative. Smooth shading is used because it also collects normals per vertex.
TEST_F(AnimModelTest, NodesBeyondThirtyThousandVerticesLight) {
    RsxFile file = Sample(1, 3, 1, true);
    RsxNode& body = file.nodes[0];
    // Pad the quad with 40,000 unused vertices; the faces use the last four.
    std::vector<std::array<float, 3>> vertices(40000, {5.0f, 5.0f, 5.0f});
    vertices.insert(vertices.end(), body.frames[0].begin(), body.frames[0].end());
    body.frames[0] = vertices;
    body.vertexCount = std::int32_t(vertices.size());
    for (RsmFace& face : body.faces) {
        for (std::uint16_t& v : face.vertex) {
            v = std::uint16_t(v + 40000);
        }
    }
    file.nodes.pop_back();
    ASSERT_TRUE(LoadRsx(file));
    C3dAnimModelResNode& node = *m_model.GetNodes()[0];
    node.Light(g_identityMatrix, 0, m_up, m_diffuse, m_ambient, 2, 255);
    // This corner is vertex 40000, the quad's first corner. It lies on a flat face and is fully
    // lit, so the padding vertices had no part in it.
    EXPECT_EQ(node.cornerColors[0], Pack(255, 255, 127, 63));
}

// The bad indices are the first ones past the end: 2 for two texture names, 4 for four vertices, 1
// for the body's single texture, 32 for the smoothing groups. In the parent loop the body and the
// wing name each other, which leaves no root.
TEST_F(AnimModelTest, IndicesOutsideTheirTablesFailTheLoad) {
    struct Case {
        const char* what;
        void (*spoil)(RsxFile&);
    } cases[] = {
        {"texture name index", [](RsxFile& f) { f.nodes[1].textures = {2}; }},
        {"vertex index", [](RsxFile& f) { f.nodes[1].faces[0].vertex[0] = 4; }},
        {"texture vertex index", [](RsxFile& f) { f.nodes[0].faces[1].texVertex[2] = 4; }},
        {"face texture index", [](RsxFile& f) { f.nodes[0].faces[0].textureIndex = 1; }},
        {"smoothing group", [](RsxFile& f) { f.nodes[0].faces[0].smoothGroup = 32; }},
        {"unknown parent", [](RsxFile& f) { f.nodes[1].parentName = "nobody"; }},
        {"parent loop", [](RsxFile& f) { f.nodes[0].parentName = "wing"; }},
        {"negative frame count", [](RsxFile& f) { f.frameCount = -1; }},
        {"huge vertex count", [](RsxFile& f) { f.nodes[0].vertexCount = 0x7FFFFFFF; }},
    };
    for (const Case& c : cases) {
        RsxFile file = Sample(1, 3);
        c.spoil(file);
        C3dAnimModelRes model;
        WriteData("bad.rsx", WriteRsx(file));
        EXPECT_FALSE(model.Load("bad.rsx")) << c.what;
    }
    // The models are destroyed at the end of each round, so this also covers locks taken before
    // the bad value was met.
    EXPECT_EQ(m_textures.HeldLocks(), 0);
}

TEST_F(AnimModelTest, FilesEndingEarlyFail) {
    std::string bytes = WriteRsx(Sample(1, 3, 3, false));
    // The cuts start with an empty file and stop short of the full length. As 7 is not a multiple
    // of 4, they also fall inside four-byte values.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        WriteData("cut.rsx", bytes.substr(0, cut));
        C3dAnimModelRes model;
        EXPECT_FALSE(model.Load("cut.rsx")) << cut;
    }
    EXPECT_FALSE(m_model.Load("missing.rsx"));
    EXPECT_EQ(m_textures.HeldLocks(), 0);
}

} // namespace
