// The renderer's frame lists on the recording device: which list a record lands in, the
// order within the lists, the record pools and the vertex arena, and a frame whose scene
// cannot begin.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/device_vertex_buffer.h"
#include "graphics/texture.h"
#include "renderer_fixture.h"

namespace {

using platform::d3d::RecordedCall;
using testsupport::RendererTest;

// Returns the renderer's own list by reference, so its contents change with the next AddPrimitive,
// DrawFrame or ClearLists.
const std::vector<CRenderer::Entry>& List(CRenderer::List list) { return g_renderer->GetLists()[list]; }

// Adds up all three families of lists, so a result of 0 means that nothing is left queued
// anywhere.
std::size_t QueuedCount() {
    std::size_t count = 0;
    for (int i = 0; i < CRenderer::kListCount; ++i) {
        count += List(static_cast<CRenderer::List>(i)).size();
    }
    for (int i = 0; i < CRenderer::kTwoTexListCount; ++i) {
        count += g_renderer->GetTwoTexLists()[i].size();
    }
    for (int i = 0; i < CRenderer::kModelListCount; ++i) {
        count += g_renderer->GetModelLists()[i].size();
    }
    return count;
}

// ListForFlags needs no device, so this is a plain test. The mixed cases fix the order of the
// checks once 0x1 is set: 0x4 wins over everything else, with 0x8 choosing the glow list; then
// comes 0x2, where 0x100 wins over 0x200; then 0x100 alone; then 0x200, where 0x8 selects the
// overlay. Whatever remains is translucent, even with 0x800 or 0x1000.
TEST(RendererListRule, EveryFlagCombinationPicksItsList) {
    const struct {
        int flags;
        CRenderer::List list;
    } cases[] = {
        {0x0, CRenderer::kOpaque},
        {0x2 | 0x4 | 0x100 | 0x200, CRenderer::kOpaque}, // without 0x1 only 0x800 and 0x1000 count
        {0x800, CRenderer::kGround},
        {0x800 | 0x1000, CRenderer::kGround},
        {0x1000, CRenderer::kGroundLight},
        {0x1 | 0x4, CRenderer::kBlended},
        {0x1 | 0x4 | 0x200, CRenderer::kBlended},
        {0x1 | 0x4 | 0x2 | 0x100, CRenderer::kBlended},
        {0x1 | 0x4 | 0x8, CRenderer::kBlendedGlow},
        {0x1 | 0x2 | 0x100, CRenderer::kAdditiveSprites},
        {0x1 | 0x2 | 0x100 | 0x200, CRenderer::kAdditiveSprites},
        {0x1 | 0x2 | 0x200, CRenderer::kAdditiveScreen},
        {0x1 | 0x200 | 0x8 | 0x2, CRenderer::kAdditiveScreen}, // 0x2 is tested before 0x8
        {0x1 | 0x2, CRenderer::kAdditive},
        {0x1 | 0x2 | 0x8, CRenderer::kAdditive},
        {0x1 | 0x100, CRenderer::kCutOutSprites},
        {0x1 | 0x100 | 0x200 | 0x8, CRenderer::kCutOutSprites},
        {0x1 | 0x200 | 0x8, CRenderer::kOverlay},
        {0x1 | 0x200, CRenderer::kScreen},
        {0x201, CRenderer::kScreen},
        {0x1, CRenderer::kTranslucent},
        {0x1 | 0x8, CRenderer::kTranslucent},
        {0x1 | 0x800 | 0x1000, CRenderer::kTranslucent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CRenderer::ListForFlags(c.flags), c.list) << std::hex << c.flags;
    }
}

TEST_F(RendererTest, AddPrimitiveQueuesIntoTheListWithTheListsKey) {
    StartRecording();
    // Vertex 0 at rhw 0.5, vertex 1 at 0.25: the mean rhw is 0.375.
    auto queue = [this](int flags) {
        // All four vertices start at 0.25 and only vertex 0 is raised, so the two key rules give
        // different numbers.
        CScreenQuad* quad = Quad(0, 0.25f);
        quad->quad[0].rhw = 0.5f;
        g_renderer->AddPrimitive(quad, flags);
        return quad;
    };
    CScreenQuad* translucent = queue(0x1);
    CScreenQuad* screen = queue(0x201);
    CScreenQuad* opaque = queue(0);
    ASSERT_EQ(List(CRenderer::kTranslucent).size(), 1u);
    EXPECT_EQ(List(CRenderer::kTranslucent)[0].prim, translucent);
    EXPECT_FLOAT_EQ(List(CRenderer::kTranslucent)[0].key, 0.5f); // rhw of vertex 0
    ASSERT_EQ(List(CRenderer::kScreen).size(), 1u);
    EXPECT_EQ(List(CRenderer::kScreen)[0].prim, screen);
    // Only the first two vertices enter the mean: (0.5 + 0.25) / 2 = 0.375. All four together
    // would give 0.3125.
    EXPECT_FLOAT_EQ(List(CRenderer::kScreen)[0].key, 0.375f);
    ASSERT_EQ(List(CRenderer::kOpaque).size(), 1u);
    EXPECT_EQ(List(CRenderer::kOpaque)[0].prim, opaque);
    EXPECT_EQ(QueuedCount(), 3u);
}

TEST_F(RendererTest, PairListsDrawFarFirstAndEqualKeysByAddress) {
    StartRecording();
    // Translucent records keyed by rhw of vertex 0; queued near, far, middle, then two
    // equal keys queued in descending address order.
    CScreenQuad* a = Quad(1, 0.9f);
    CScreenQuad* b = Quad(2, 0.1f);
    CScreenQuad* c = Quad(3, 0.5f);
    CScreenQuad* d = Quad(4, 0.3f);
    CScreenQuad* e = Quad(5, 0.3f);
    // The expected order of the equal keys rests on the pool handing out rising addresses, so that
    // is checked first.
    ASSERT_LT(d, e);
    for (CScreenQuad* q : {a, b, c, e, d}) {
        g_renderer->AddPrimitive(q, 0x1);
    }
    ASSERT_TRUE(g_renderer->DrawFrame());
    // A small rhw is far away, so drawing goes by rising key: 0.1 (x2), the two at 0.3 (x4 before
    // x5 by address, although x5 was queued first), 0.5 (x3) and 0.9 (x1).
    const std::vector<std::string> expected = {"DrawPrimitive 5 452 4 x2", "DrawPrimitive 5 452 4 x4",
                                               "DrawPrimitive 5 452 4 x5", "DrawPrimitive 5 452 4 x3",
                                               "DrawPrimitive 5 452 4 x1"};
    EXPECT_EQ(Draws(), expected);
}

TEST_F(RendererTest, ScreenAndBlendedListsDrawAsQueued) {
    StartRecording();
    for (int flags : {0x201, 0x5}) {
        // Each pass looks at one frame, so the calls of the previous pass are dropped.
        ClearCalls();
        for (float x : {1.0f, 2.0f, 3.0f}) {
            // The rhw falls from 0.9 to 0.7. A list sorted far first would draw x3 first, so x1,
            // x2, x3 can only come from the queue order.
            g_renderer->AddPrimitive(Quad(x, 1.0f - x / 10), flags); // nearest first
        }
        ASSERT_TRUE(g_renderer->DrawFrame());
        const std::vector<std::string> expected = {"DrawPrimitive 5 452 4 x1", "DrawPrimitive 5 452 4 x2",
                                                   "DrawPrimitive 5 452 4 x3"};
        EXPECT_EQ(Draws(), expected) << std::hex << flags;
    }
}

TEST_F(RendererTest, OpaqueRecordsAreGroupedByTextureAndEachTextureIsBoundOnce) {
    StartRecording();
    CTexture first(8, 8, 0);
    CTexture second(8, 8, 0);
    // Opaque records sort by texture address, and which local lies lower is not fixed, so the test
    // works it out.
    CTexture* low = &first < &second ? &first : &second;
    CTexture* high = low == &first ? &second : &first;
    // Queued alternately, high before low: drawing in this order would change the texture for
    // every record.
    g_renderer->AddPrimitive(Quad(1, 0.5f, high), 0);
    g_renderer->AddPrimitive(Quad(2, 0.5f, low), 0);
    g_renderer->AddPrimitive(Quad(3, 0.5f, high), 0);
    g_renderer->AddPrimitive(Quad(4, 0.5f, low), 0);
    ASSERT_TRUE(g_renderer->DrawFrame());
    std::vector<const void*> bound;
    std::vector<std::string> draws;
    for (const RecordedCall& call : Calls()) {
        // Counts only real textures on stage 0; clearing a stage passes null and is left out.
        if (call.kind == RecordedCall::Kind::SetTexture && call.a == 0 && call.object != nullptr) {
            bound.push_back(call.object);
        }
    }
    const std::vector<const void*> expectedBinds = {low->GetSurface(), high->GetSurface()};
    EXPECT_EQ(bound, expectedBinds);
    ASSERT_EQ(Draws().size(), 4u);
    // The two records of each texture follow each other (low address first).
    const std::vector<std::string> d = Draws();
    // The last character of a draw is its x. Both orders within a texture are accepted, since only
    // the grouping is promised.
    EXPECT_TRUE((d[0].back() == '2' && d[1].back() == '4') || (d[0].back() == '4' && d[1].back() == '2'));
    EXPECT_TRUE((d[2].back() == '1' && d[3].back() == '3') || (d[2].back() == '3' && d[3].back() == '1'));
}

TEST_F(RendererTest, ARecordOfNoVerticesBindsItsTextureButDrawsNothing) {
    StartRecording();
    CTexture texture(8, 8, 0);
    CRenderPrim* prim = g_renderer->AllocPrimitive();
    // Null vertices make any rule that reads the rhw of vertex 0 or 1 without checking the count
    // fail at once.
    prim->vertices = nullptr;
    prim->vertexCount = 0;
    prim->texture = &texture;
    for (int flags : {0, 0x1, 0x201, 0x1 | 0x100}) { // key rules must not read missing vertices
        // The same record enters four lists: opaque, translucent, screen and cut-out sprites. The
        // texture stays bound from one list to the next, hence the single bind expected below.
        g_renderer->AddPrimitive(prim, flags);
    }
    ASSERT_TRUE(g_renderer->DrawFrame());
    int binds = 0;
    for (const RecordedCall& call : Calls()) {
        binds += call.kind == RecordedCall::Kind::SetTexture && call.object == texture.GetSurface() ? 1 : 0;
    }
    EXPECT_EQ(binds, 1);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(RendererTest, AFailedBeginSceneStillEmptiesEveryList) {
    StartRecording();
    CMultiTexQuad* two = g_renderer->AllocMultiTexQuad();
    two->texture0 = nullptr;
    two->texture1 = nullptr;
    g_renderer->AddPrimitive(Quad(1, 0.5f), 0x1);
    g_renderer->AddPrimitive(Quad(2, 0.5f), 0);
    g_renderer->AddTwoTexPrim(two);
    CModelPrim model;
    g_renderer->AddModelPrim(&model, 0);
    // Two quads, one two-texture record and one model record, so each family of lists holds
    // something.
    ASSERT_EQ(QueuedCount(), 4u);
    ASSERT_EQ(Device()->BeginScene(), 0); // a scene in progress: the renderer's BeginScene fails
    EXPECT_FALSE(g_renderer->DrawFrame());
    // Closes the scene opened by the test itself; otherwise the next frame could not begin either.
    Device()->EndScene();
    EXPECT_EQ(QueuedCount(), 0u);
    // The next frame draws only its own records.
    ClearCalls();
    g_renderer->AddPrimitive(Quad(7, 0.5f), 0x201);
    ASSERT_TRUE(g_renderer->DrawFrame());
    // Records that survived the failed frame would show up here as x1 or x2.
    const std::vector<std::string> expected = {"DrawPrimitive 5 452 4 x7"};
    EXPECT_EQ(Draws(), expected);
    EXPECT_EQ(QueuedCount(), 0u);
}

TEST_F(RendererTest, PoolsHandOutTheSameRecordsEveryFrameAndNeverMoveThem) {
    StartRecording();
    EXPECT_EQ(g_renderer->GetPrimitivePool().GetCapacity(), 1024u);
    EXPECT_EQ(g_renderer->GetScreenQuadPool().GetCapacity(), 512u);
    EXPECT_EQ(g_renderer->GetMultiTexQuadPool().GetCapacity(), 8192u);
    std::vector<CScreenQuad*> quads;
    for (int i = 0; i < 600; ++i) { // past the 512 made at construction
        quads.push_back(g_renderer->AllocScreenQuad());
        // Marks every record with its number, so that a moved or doubly issued record shows up in
        // the check below.
        quads.back()->quad[0].x = static_cast<float>(i);
    }
    EXPECT_GE(g_renderer->GetScreenQuadPool().GetCapacity(), 600u);
    for (int i = 0; i < 600; ++i) {
        EXPECT_EQ(quads[static_cast<std::size_t>(i)]->quad[0].x, static_cast<float>(i)); // nothing moved
        // A quad's vertices pointer refers to the array inside the same record. If growth moved
        // records, that pointer would still show the old place, which is why the pool must grow
        // without moving them.
        EXPECT_EQ(quads[static_cast<std::size_t>(i)]->vertices, quads[static_cast<std::size_t>(i)]->quad);
    }
    std::vector<CRenderPrim*> prims;
    for (int i = 0; i < 1100; ++i) {
        CRenderPrim* prim = g_renderer->AllocPrimitive();
        // Left behind on purpose: the record is handed out again after ClearLists, and a stale
        // count would make it draw with indices it does not have.
        prim->indexCount = 7;
        prims.push_back(prim);
    }
    const std::size_t capacity = g_renderer->GetScreenQuadPool().GetCapacity();
    // Starts the pools again from their first record. The memory stays, so pointers from before
    // remain valid and the capacity does not shrink.
    g_renderer->ClearLists();
    EXPECT_EQ(g_renderer->AllocScreenQuad(), quads[0]);
    EXPECT_EQ(g_renderer->AllocScreenQuad(), quads[1]);
    CRenderPrim* reused = g_renderer->AllocPrimitive();
    EXPECT_EQ(reused, prims[0]);
    EXPECT_EQ(reused->indexCount, 0); // the index count of a reused record is cleared
    EXPECT_EQ(g_renderer->GetScreenQuadPool().GetCapacity(), capacity);
    // Record 599 lies beyond the 512 made at construction, so its default specular shows that
    // growth initialises records too.
    EXPECT_EQ(quads[599]->quad[3].specular, 0xFF000000u); // a quad made by growth starts as a new one
}

TEST_F(RendererTest, ArenaVerticesStayPutWhenTheArenaGrows) {
    StartRecording();
    EXPECT_EQ(g_renderer->GetVertexArena().GetCapacity(), 10240u);
    // Takes 10000 of the first block's 10240 vertices and leaves 240, too few for the 500 asked
    // for next.
    CScreenVertex* first = g_renderer->AllocVertices(10000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[9999].specular, 0xFF000000u);
    first[0].x = 11.0f;
    CRenderPrim* prim = g_renderer->AllocPrimitive();
    prim->vertices = first;
    prim->vertexCount = 3;
    CScreenVertex* mine = first + 100; // a pointer the caller keeps for itself
    mine->x = 22.0f;
    CScreenVertex* second = g_renderer->AllocVertices(500); // does not fit the rest: a new block
    ASSERT_NE(second, nullptr);
    second[0].x = 33.0f;
    // Larger than the whole starting block, so one request alone can decide the size of a new
    // block.
    CScreenVertex* huge = g_renderer->AllocVertices(30000);
    ASSERT_NE(huge, nullptr);
    // Both the pointer stored in a record and one held by the caller must survive growth; nothing
    // goes back to correct them.
    EXPECT_EQ(prim->vertices, first);
    EXPECT_EQ(first[0].x, 11.0f);
    EXPECT_EQ(mine->x, 22.0f);
    EXPECT_EQ(second[0].x, 33.0f);
    // A request for no vertices gives null, which suits a record with a vertex count of 0.
    EXPECT_EQ(g_renderer->AllocVertices(0), nullptr);
    const std::size_t capacity = g_renderer->GetVertexArena().GetCapacity();
    // The first block plus one that holds the 30000; the block made for the 500 may add more.
    EXPECT_GE(capacity, 10240u + 30000u);
    // The next frame takes the same blocks in the same order.
    g_renderer->ClearLists();
    // The same requests in the same order find the same blocks, so a repeated frame needs no new
    // memory.
    EXPECT_EQ(g_renderer->AllocVertices(10000), first);
    EXPECT_EQ(g_renderer->AllocVertices(500), second);
    EXPECT_EQ(g_renderer->AllocVertices(30000), huge);
    EXPECT_EQ(g_renderer->GetVertexArena().GetCapacity(), capacity);
    // It held 11 before ClearLists; callers can count on cleared vertices even in reused memory.
    EXPECT_EQ(first[0].x, 0.0f); // handed out again, cleared
}

TEST_F(RendererTest, AddTriangleQueuesTheBlockItselfWithItsTextureAndBlends) {
    StartRecording();
    CTexture texture(8, 8, 0);
    CRenderTriangle triangle;
    for (int i = 0; i < 3; ++i) {
        triangle.vertices[i] = CScreenVertex{static_cast<float>(i), 0, 0.5f, 0.5f, 0xFFFFFFFF, 0xFF000000, 0, 0};
    }
    triangle.texture = &texture;
    triangle.srcBlend = D3DBLEND_ONE;
    triangle.destBlend = D3DBLEND_ZERO;
    // The queued record points at the triangle's own vertices, so the triangle has to stay alive
    // and unchanged until DrawFrame has run.
    g_renderer->AddTriangle(&triangle, 0x5);
    ASSERT_EQ(List(CRenderer::kBlended).size(), 1u);
    const CRenderPrim* prim = List(CRenderer::kBlended)[0].prim;
    EXPECT_EQ(prim->vertices, triangle.vertices);
    EXPECT_EQ(prim->vertexCount, 3);
    // 4 is a triangle list in Direct3D, while the screen quads are drawn as type 5, a triangle
    // strip.
    EXPECT_EQ(prim->primitiveType, 4);
    EXPECT_EQ(prim->texture, &texture);
    EXPECT_EQ(prim->srcBlend, static_cast<int>(D3DBLEND_ONE));
    EXPECT_EQ(prim->destBlend, static_cast<int>(D3DBLEND_ZERO));
    EXPECT_EQ(prim->blendMode, 0u);
    // The blended list applies the record's factors right before its draw.
    ASSERT_TRUE(g_renderer->DrawFrame());
    const std::vector<std::string> log = Log();
    std::size_t draw = 0;
    // Searching backwards from position 0 matches only at the start of the text, so this stops at
    // the first draw call.
    while (draw < log.size() && log[draw].rfind("DrawPrimitive", 0) != 0) {
        ++draw;
    }
    ASSERT_LT(draw, log.size());
    EXPECT_EQ(log[draw], "DrawPrimitive 4 452 3");
    EXPECT_EQ(log[draw - 1], "SetTexture 0 texture");
    // State 19 is the source factor and 20 the destination factor; D3DBLEND_ZERO is 1 and
    // D3DBLEND_ONE is 2.
    EXPECT_EQ(log[draw - 2], "SetRenderState 20 1");
    EXPECT_EQ(log[draw - 3], "SetRenderState 19 2");
}

TEST_F(RendererTest, IndexedRecordsDrawIndexed) {
    StartRecording();
    CRenderPrim* prim = g_renderer->AllocPrimitive();
    CScreenVertex* v = g_renderer->AllocVertices(4);
    WORD indices[6] = {0, 1, 2, 2, 1, 3};
    prim->vertices = v;
    prim->vertexCount = 4;
    // The record only points at this local array, so it has to last until the frame is drawn.
    prim->indices = indices;
    prim->indexCount = 6;
    prim->texture = nullptr;
    g_renderer->AddPrimitive(prim, 0x201);
    ASSERT_TRUE(g_renderer->DrawFrame());
    int indexed = 0;
    for (const RecordedCall& call : Calls()) {
        if (call.kind == RecordedCall::Kind::DrawIndexedPrimitive) {
            ++indexed;
            // The recorded values are the primitive type, the vertex format, the vertex count and
            // the index count. 0x1C4 is the 452 seen in the text of plain draws.
            EXPECT_EQ(call.a, 4u);
            EXPECT_EQ(call.b, 0x1C4u);
            EXPECT_EQ(call.c, 4u);
            EXPECT_EQ(call.d, 6u);
            EXPECT_EQ(call.indices, std::vector<WORD>(indices, indices + 6));
        }
    }
    // Guards the checks inside the loop, which would pass unnoticed if no indexed draw were
    // recorded.
    EXPECT_EQ(indexed, 1);
}

TEST_F(RendererTest, ModelRecordsDrawFromTheirVertexBufferUnderTheirMatrix) {
    StartRecording();
    CDeviceVertexBuffer buffer;
    ASSERT_TRUE(buffer.Create(0x1C4, 64, 32));
    CTexture texture(8, 8, 0);
    CModelPrim opaque;
    opaque.world.MakeTranslation(1, 2, 3);
    opaque.vertexBuffer = &buffer;
    opaque.startVertex = 6;
    opaque.vertexCount = 9;
    opaque.texture = &texture;
    // A copy that differs only in its vertex count, so the missing draw can have no other cause.
    CModelPrim empty = opaque;
    empty.vertexCount = 0;
    CModelPrim translucent = opaque;
    CModelPrim undrawn = opaque;
    g_renderer->AddModelPrim(&opaque, 0);
    g_renderer->AddModelPrim(&empty, 0);
    g_renderer->AddModelPrim(&translucent, 0x1);
    g_renderer->AddModelPrim(&undrawn, 0x2);
    // The empty record is queued like any other and is skipped only when the list is drawn.
    EXPECT_EQ(g_renderer->GetModelLists()[CRenderer::kModelOpaque].size(), 2u);
    EXPECT_EQ(g_renderer->GetModelLists()[CRenderer::kModelTranslucent].size(), 1u);
    EXPECT_EQ(g_renderer->GetModelLists()[CRenderer::kModelUndrawn].size(), 1u);
    ASSERT_TRUE(g_renderer->DrawFrame());
    int draws = 0;
    int worlds = 0;
    for (const RecordedCall& call : Calls()) {
        if (call.kind == RecordedCall::Kind::DrawPrimitiveVB) {
            ++draws;
            EXPECT_EQ(call.a, 4u);
            EXPECT_EQ(call.c, 9u);
        }
        worlds += call.kind == RecordedCall::Kind::SetTransform && call.a == D3DTRANSFORMSTATE_WORLD ? 1 : 0;
    }
    EXPECT_EQ(draws, 2); // the opaque and the translucent record; not the empty or the undrawn one
    // One matrix for each record that draws; the empty and the undrawn record do not touch the
    // transform.
    EXPECT_EQ(worlds, 2);
    D3DMATRIX world{};
    Device()->GetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    // The translation (1, 2, 3) sits in the last row, as Direct3D's row vectors need it. The zero
    // at m[0][3] shows that the matrix was not passed on transposed.
    EXPECT_EQ(world.m[3][0], 1.0f);
    EXPECT_EQ(world.m[3][2], 3.0f);
    EXPECT_EQ(world.m[3][3], 1.0f);
    EXPECT_EQ(world.m[0][3], 0.0f);
}

TEST_F(RendererTest, TwoTextureRecordsSortByBothTexturesAndBindOnlyChanges) {
    StartRecording();
    CTexture a(8, 8, 0);
    CTexture b(8, 8, 0);
    // Records are ordered by texture address, so the names follow the addresses and not the order
    // of declaration.
    CTexture* low = &a < &b ? &a : &b;
    CTexture* high = low == &a ? &b : &a;
    auto quad = [](CTexture* t0, CTexture* t1, float x) {
        CMultiTexQuad* q = g_renderer->AllocMultiTexQuad();
        q->texture0 = t0;
        q->texture1 = t1;
        for (auto& v : q->quad) {
            v = CScreenVertex2{x, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0xFF000000, 0, 0, 0, 0};
        }
        return q;
    };
    // Queued in an order unlike the expected one, so the result can only come from sorting by the
    // first texture and then by the second.
    g_renderer->AddTwoTexPrim(quad(high, low, 1));
    g_renderer->AddTwoTexPrim(quad(low, high, 2));
    g_renderer->AddTwoTexPrim(quad(low, low, 3));
    CMultiTexQuad* none = quad(low, low, 4);
    none->vertexCount = 0; // skipped, binds nothing
    g_renderer->AddTwoTexPrim(none);
    g_TwoStageAdd = 1;
    ASSERT_TRUE(g_renderer->DrawFrame());
    std::vector<std::string> seen;
    for (const RecordedCall& call : Calls()) {
        if (call.kind == RecordedCall::Kind::SetTexture) {
            const char* which = call.object == nullptr ? "none" : call.object == low->GetSurface() ? "low" : "high";
            // Each bind becomes T, the stage and the texture's name, and each draw D with its x,
            // so one list shows how binds and draws interleave.
            seen.push_back("T" + std::to_string(call.a) + which);
        } else if (call.kind == RecordedCall::Kind::DrawPrimitive) {
            // The same position and colour bits as in 0x1C4, but with two sets of texture
            // coordinates instead of one.
            EXPECT_EQ(call.b, 0x2C4u);
            float x;
            std::memcpy(&x, call.vertices.data(), sizeof(x));
            seen.push_back("D" + std::to_string(static_cast<int>(x)));
        }
    }
    // Step 4 unbinds stage 1 (not known yet this frame); then (low, low), (low, high), (high, low).
    const std::vector<std::string> expected = {"T1none", "T0low",  "T1low", "D3", "T1high",
                                               "D2",     "T0high", "T1low", "D1"};
    // Record 3 binds both stages, record 2 shares texture 0 with it and changes only stage 1, and
    // record 1 changes both. The record without vertices would appear as D4 if it were drawn.
    EXPECT_EQ(seen, expected);
}

} // namespace
