// A whole frame through the OpenGL device: records in every list, fog, blend modes and
// cached sprite images. After the first frames have grown the pools, queueing and drawing
// a frame allocate nothing on the heap (presenting is the device's own work).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "alloc_count.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "support/device_fixture.h"

namespace {

using testsupport::DeviceTest;

// Holds the textures and sprite images for the whole test, so that creating them never falls
// inside the counted frame.
class SteadyFrame : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        StartWithRenderer(320, 240);
        for (int i = 0; i < 4; ++i) {
            m_textures.push_back(std::make_unique<CTexture>(32, 32, 0));
        }
        for (int i = 0; i < 8; ++i) {
            auto image = std::make_unique<CSprImage>();
            // Widths run from 10 to 73 in steps of 9, so the cached images differ in size.
            image->width = static_cast<SHORT>(10 + i * 9);
            image->height = 20;
            image->pixels.assign(static_cast<std::size_t>(image->width) * 20, static_cast<BYTE>(i + 1));
            m_images.push_back(std::move(image));
        }
        for (int i = 0; i < 256; ++i) {
            // The largest value added is 255 * 3 = 0x2FD, so bit 0x8000 stays set in every entry.
            m_palette[i] = 0x8000u | static_cast<DWORD>(i * 3);
        }
    }
    void TearDown() override {
        // The textures have to go while the device is still there; as members they would otherwise
        // be destroyed only after TearDown.
        m_textures.clear();
        DeviceTest::TearDown();
    }

    // One frame's records: more than the pools hold at the start, in every list.
    void QueueFrame() {
        // Twelve combinations for twelve different lists: for example 0x800 goes to the ground
        // list, 0xD to the blended glow list and 0x209 to the overlay.
        static const int kFlags[] = {0, 0x800, 0x1000, 0x5, 0xD, 0x209, 0x101, 0x103, 0x1, 0x3, 0x201, 0x203};
        // 1500 quads exceed the 512 the quad pool starts with, and the 1200 primitives below
        // exceed its 1024, so both pools have to grow in the first frame.
        for (int i = 0; i < 1500; ++i) {
            CScreenQuad* quad = g_renderer->AllocScreenQuad();
            const float x = static_cast<float>(i % 300);
            // Ranges from 0.01 to 0.97 and is never zero. The values repeat every 97 records, so
            // sorted lists also meet equal keys.
            const float rhw = 0.01f + static_cast<float>(i % 97) / 100.0f;
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k picks the right side and bit 1 the bottom, which gives the corner
                // order of a triangle strip: k = 3 is (x + 8, 8) with texture coordinates (1, 1).
                quad->quad[k] = CScreenVertex{
                    x + (k & 1) * 8,           static_cast<float>((k >> 1) * 8), 0.5f, rhw, 0xC0FFFFFF, 0xFF000000,
                    static_cast<float>(k & 1), static_cast<float>(k >> 1)};
            }
            quad->texture = m_textures[static_cast<std::size_t>(i) % m_textures.size()].get();
            quad->blendMode = static_cast<DWORD>(i % 16);
            quad->srcBlend = D3DBLEND_SRCALPHA;
            quad->destBlend = D3DBLEND_ONE;
            g_renderer->AddPrimitive(quad, kFlags[i % 12]);
        }
        for (int i = 0; i < 1200; ++i) {
            CRenderPrim* prim = g_renderer->AllocPrimitive();
            prim->vertices = g_renderer->AllocVertices(3);
            prim->vertexCount = 3;
            prim->texture = nullptr;
            // Half of the triangles go to the translucent list and half to the opaque one.
            g_renderer->AddPrimitive(prim, i % 2 == 0 ? 0x1 : 0);
        }
        for (int i = 0; i < 50; ++i) {
            CMultiTexQuad* two = g_renderer->AllocMultiTexQuad();
            two->texture0 = m_textures[0].get();
            two->texture1 = m_textures[1].get();
            if (i % 2 == 0) {
                g_renderer->AddTwoTexPrim(two);
            } else {
                g_renderer->AddTwoTexAlphaPrim(two);
            }
        }
        for (const auto& image : m_images) {
            CTexRect rect{};
            // The lookup comes first, so an image is put into the cache only when it is not there.
            // The first frame fills the cache; the counted frame relies on finding its images.
            CTexture* page = g_renderer->FindCachedSpriteImage(image.get(), m_palette, &rect);
            if (page == nullptr) {
                page = g_renderer->CacheSpriteImage(image.get(), m_palette, &rect);
            }
            CScreenQuad* quad = g_renderer->AllocScreenQuad();
            quad->texture = page;
            g_renderer->AddPrimitive(quad, 0x201);
        }
    }

    void RunFrame() {
        QueueFrame();
        // A failed assertion leaves only RunFrame, without presenting; the calling test goes on.
        ASSERT_TRUE(g_renderer->DrawFrame());
        g_renderer->Present(false);
    }

    std::vector<std::unique_ptr<CTexture>> m_textures;
    std::vector<std::unique_ptr<CSprImage>> m_images;
    DWORD m_palette[256] = {};
};

TEST_F(SteadyFrame, AFrameAfterTheFirstAllocatesNothing) {
    g_renderer->SetFog(1);
    // These frames let pools, lists and the sprite cache reach the size that the same records need
    // again in the counted frame.
    for (int i = 0; i < 3; ++i) {
        RunFrame();
    }
    // Counting covers queueing and drawing only. It is switched off before the comparison and
    // before Present, whose allocations are not part of the promise.
    testsupport::SetCountAllocations(true);
    const long before = testsupport::AllocationCount();
    QueueFrame();
    ASSERT_TRUE(g_renderer->DrawFrame());
    const long made = testsupport::AllocationCount() - before;
    testsupport::SetCountAllocations(false);
    EXPECT_EQ(made, 0);
    g_renderer->Present(false);
    // Three frames to warm up and the counted one.
    EXPECT_EQ(g_renderer->GetFrameCount(), 4);
}

} // namespace
