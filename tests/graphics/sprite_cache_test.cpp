// The sprite-image page cache of the renderer: buckets and cell sizes, reuse after
// 3,750 ms, one cell per (image, palette), pages of their own for large images, idle
// pages dropped, spare page textures recycled, texture coordinates from the real size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/formats/spr_res.h"
#include "graphics/sprite_image_cache.h"
#include "graphics/texture.h"
#include "locale/client_info.h"
#include "platform/win32/win_time.h"
#include "renderer_fixture.h"

namespace {

using testsupport::DeviceTest;
using testsupport::RendererTest;

DWORD g_now = 0;

std::unique_ptr<CSprImage> Image(int width, int height, std::vector<BYTE> pixels = {}) {
    auto image = std::make_unique<CSprImage>();
    image->width = static_cast<SHORT>(width);
    image->height = static_cast<SHORT>(height);
    image->pixels = std::move(pixels);
    return image;
}

class SpriteCache : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        g_now = 100000;
        platform::SetMillisecondClock([] { return g_now; });
        for (int i = 0; i < 256; ++i) {
            m_palette[i] = 0x8000u | static_cast<DWORD>(i);
            m_other[i] = 0x8000u | static_cast<DWORD>(i << 5);
        }
    }
    void TearDown() override {
        RendererTest::TearDown();
        platform::SetMillisecondClock(nullptr);
        g_clientInfo.ServiceType = 0;
    }
    const CSpriteImageCache& Cache() { return *g_renderer->GetSpriteCache(); }
    // Pages in every bucket.
    std::size_t PageCount() {
        std::size_t count = 0;
        for (int bucket = 0; bucket < CSpriteImageCache::kBucketCount; ++bucket) {
            count += Cache().GetBuckets()[bucket].size();
        }
        return count;
    }
    CTexture* Put(const CSprImage* image, const DWORD* palette, CTexRect* rect) {
        return g_renderer->CacheSpriteImage(image, palette, rect);
    }
    DWORD m_palette[256] = {};
    DWORD m_other[256] = {};
};

TEST(SpriteBuckets, SizeClassesPickTheBucket) {
    const struct {
        int w, h, bucket;
    } cases[] = {{33, 20, 5}, {32, 32, 0},    {1, 1, 0},      {0, 0, 0},     {-5, 40, 1},
                 {64, 65, 7}, {128, 129, 13}, {256, 257, 19}, {300, 40, 21}, {600, 600, 24}};
    for (const auto& c : cases) {
        EXPECT_EQ(CSpriteImageCache::BucketOf(c.w, c.h), c.bucket) << c.w << "x" << c.h;
    }
    const int sizes[] = {32, 64, 128, 256, -1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(CSpriteImageCache::SizeOfClass(i), sizes[i]);
    }
    EXPECT_EQ(CSpriteImageCache::SizeOfClass(-1), -1);
}

TEST_F(SpriteCache, AnImageOf33By20GoesIntoA64By32CellOfASparePage) {
    StartRecording();
    EXPECT_EQ(Cache().GetSpareCount(), 50u);
    auto a = Image(33, 20);
    auto b = Image(33, 20);
    CTexRect rect{};
    CTexture* page = Put(a.get(), m_palette, &rect);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Cache().GetSpareCount(), 49u);
    EXPECT_EQ(page->GetLockCount(), 1); // a spare page texture stays locked
    ASSERT_EQ(Cache().GetBuckets()[5].size(), 1u);
    const CSpriteImageCache::Page& p = *Cache().GetBuckets()[5][0];
    EXPECT_EQ(p.cellWidth, 64);
    EXPECT_EQ(p.cellHeight, 32);
    EXPECT_EQ(p.columns, 4);
    EXPECT_EQ(p.rows, 8);
    EXPECT_EQ(p.cells.size(), 32u);
    EXPECT_FLOAT_EQ(rect.u0, 0.0f);
    EXPECT_FLOAT_EQ(rect.v0, 0.0f);
    EXPECT_FLOAT_EQ(rect.u1, 33.0f / 256);
    EXPECT_FLOAT_EQ(rect.v1, 20.0f / 256);
    // The next image takes the next cell of the row.
    EXPECT_EQ(Put(b.get(), m_palette, &rect), page);
    EXPECT_FLOAT_EQ(rect.u0, 64.0f / 256);
    EXPECT_FLOAT_EQ(rect.u1, 97.0f / 256);
    EXPECT_EQ(PageCount(), 1u);
    // Both are found again with their own rectangles.
    CTexRect found{};
    EXPECT_EQ(g_renderer->FindCachedSpriteImage(a.get(), m_palette, &found), page);
    EXPECT_FLOAT_EQ(found.u0, 0.0f);
    EXPECT_EQ(g_renderer->FindCachedSpriteImage(b.get(), m_palette, &found), page);
    EXPECT_FLOAT_EQ(found.u0, 64.0f / 256);
    EXPECT_EQ(g_renderer->FindCachedSpriteImage(a.get(), m_other, &found), nullptr);
}

TEST_F(SpriteCache, ThePaletteImageIsUploadedIntoItsCell) {
    StartRecording();
    auto first = Image(33, 20);
    auto second = Image(2, 2, {5, 6, 0, 1, 7}); // 5 6 / transparent 7
    CTexRect rect{};
    auto dot = Image(1, 1, {1});
    Put(first.get(), m_palette, &rect);
    CTexture* page = Put(dot.get(), m_palette, &rect); // bucket 0: a page of its own
    ASSERT_NE(page, nullptr);
    CTexture* cells = Put(second.get(), m_palette, &rect);
    EXPECT_EQ(cells, page);
    EXPECT_FLOAT_EQ(rect.u0, 32.0f / 256); // the second 32 x 32 cell of bucket 0
    IDirectDrawSurface7* surface = page->GetSurface();
    EXPECT_EQ(DeviceTest::RawPixel(surface, 32, 0), 0x8005u);
    EXPECT_EQ(DeviceTest::RawPixel(surface, 33, 0), 0x8006u);
    EXPECT_EQ(DeviceTest::RawPixel(surface, 32, 1), 0u);
    EXPECT_EQ(DeviceTest::RawPixel(surface, 33, 1), 0x8007u);
    EXPECT_EQ(DeviceTest::RawPixel(surface, 0, 0), 0x8001u);
}

TEST_F(SpriteCache, CellsAreReusedOnlyAfter3750MsWithoutUse) {
    StartRecording();
    // 256 x 256 images: one cell per page.
    auto a = Image(256, 256);
    auto b = Image(256, 256);
    auto c = Image(256, 256);
    CTexRect rect{};
    CTexture* first = Put(a.get(), m_palette, &rect);
    g_now += 3749;
    CTexture* second = Put(b.get(), m_palette, &rect);
    EXPECT_NE(second, first); // the cell of a was used 3,749 ms ago: a new page
    EXPECT_EQ(Cache().GetBuckets()[18].size(), 2u);
    g_now += 2; // a was used 3,751 ms ago
    EXPECT_EQ(Put(c.get(), m_palette, &rect), first);
    EXPECT_EQ(Cache().GetBuckets()[18].size(), 2u);
    EXPECT_EQ(g_renderer->FindCachedSpriteImage(a.get(), m_palette, &rect), nullptr); // overwritten
    EXPECT_EQ(g_renderer->FindCachedSpriteImage(c.get(), m_palette, &rect), first);
    EXPECT_EQ(g_renderer->FindCachedSpriteImage(b.get(), m_palette, &rect), second);
}

TEST_F(SpriteCache, AFoundCellIsStampedAndNotReused) {
    StartRecording();
    auto a = Image(256, 256);
    auto b = Image(256, 256);
    CTexRect rect{};
    CTexture* first = Put(a.get(), m_palette, &rect);
    g_now += 3000;
    ASSERT_EQ(g_renderer->FindCachedSpriteImage(a.get(), m_palette, &rect), first);
    g_now += 3000; // 6,000 ms after the upload, 3,000 after the last use
    EXPECT_NE(Put(b.get(), m_palette, &rect), first);
    EXPECT_EQ(g_renderer->FindCachedSpriteImage(a.get(), m_palette, &rect), first);
}

TEST_F(SpriteCache, TheSameImageWithTwoPalettesTakesTwoCells) {
    StartRecording();
    auto image = Image(10, 10, {3});
    CTexRect one{};
    CTexRect two{};
    CTexture* page = Put(image.get(), m_palette, &one);
    EXPECT_EQ(Put(image.get(), m_other, &two), page);
    EXPECT_NE(one.u0, two.u0);
    CTexRect found{};
    ASSERT_EQ(g_renderer->FindCachedSpriteImage(image.get(), m_other, &found), page);
    EXPECT_FLOAT_EQ(found.u0, two.u0);
    ASSERT_EQ(g_renderer->FindCachedSpriteImage(image.get(), m_palette, &found), page);
    EXPECT_FLOAT_EQ(found.u0, one.u0);
    EXPECT_EQ(DeviceTest::RawPixel(page->GetSurface(), 0, 0), m_palette[3]);
    EXPECT_EQ(DeviceTest::RawPixel(page->GetSurface(), 32, 0), m_other[3] & 0xFFFF);
}

TEST_F(SpriteCache, LargeImagesGetPagesOfTheirOwnSizeThatAreDeletedWhenDropped) {
    StartRecording();
    auto wide = Image(300, 40);
    CTexRect rect{};
    CTexture* page = Put(wide.get(), m_palette, &rect);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Cache().GetSpareCount(), 50u); // not a spare
    EXPECT_EQ(page->GetLockCount(), 0);
    EXPECT_EQ(page->GetWidth(), 512);
    EXPECT_EQ(page->GetHeight(), 256);
    const CSpriteImageCache::Page& p = *Cache().GetBuckets()[21][0];
    EXPECT_EQ(p.cellWidth, 512);
    EXPECT_EQ(p.cellHeight, 64);
    EXPECT_EQ(p.columns, 1);
    EXPECT_EQ(p.rows, 4);
    EXPECT_FLOAT_EQ(rect.u1, 300.0f / 512);
    EXPECT_FLOAT_EQ(rect.v1, 40.0f / 256);
    // Wider than 512: the cell spans the page, so the image is never cut or overlapped.
    auto wider = Image(1000, 20);
    CTexture* big = Put(wider.get(), m_palette, &rect);
    EXPECT_EQ(big->GetWidth(), 1024);
    const CSpriteImageCache::Page& q = *Cache().GetBuckets()[20][0];
    EXPECT_EQ(q.columns, 1);
    EXPECT_EQ(q.cellWidth, 1024);
    EXPECT_FLOAT_EQ(rect.u1, 1000.0f / 1024);
    // A 600-wide image does not fit the 512-wide cells of the 300-wide image's bucket page.
    auto mid = Image(600, 40);
    EXPECT_NE(Put(mid.get(), m_palette, &rect), page);
    EXPECT_EQ(Cache().GetBuckets()[21].size(), 2u);
    // Dropped when idle: deleted, not recycled.
    g_now += 15001;
    EXPECT_EQ(g_renderer->EvictSpriteCache(), g_now - 15000);
    EXPECT_EQ(PageCount(), 0u);
    EXPECT_EQ(Cache().GetSpareCount(), 50u);
}

TEST_F(SpriteCache, IdlePagesAreDroppedAfter15000MsAndSparePagesComeBack) {
    StartRecording();
    auto a = Image(20, 20);
    auto b = Image(100, 100);
    CTexRect rect{};
    CTexture* pageA = Put(a.get(), m_palette, &rect);
    g_now += 5000;
    Put(b.get(), m_palette, &rect);
    EXPECT_EQ(Cache().GetSpareCount(), 48u);
    g_now += 10000; // a idle 15,000 ms: kept
    g_renderer->EvictSpriteCache();
    EXPECT_EQ(PageCount(), 2u);
    g_now += 1; // 15,001 ms
    g_renderer->EvictSpriteCache();
    EXPECT_EQ(PageCount(), 1u);
    EXPECT_EQ(Cache().GetSpareCount(), 49u);
    EXPECT_EQ(g_renderer->FindCachedSpriteImage(a.get(), m_palette, &rect), nullptr);
    // The spare comes back first for the next page.
    auto c = Image(20, 20);
    EXPECT_EQ(Put(c.get(), m_palette, &rect), pageA);
    g_renderer->ReleaseSpriteCache();
    EXPECT_EQ(PageCount(), 0u);
    EXPECT_EQ(Cache().GetSpareCount(), 50u);
    g_renderer->ReleaseSpareTextures();
    EXPECT_EQ(Cache().GetSpareCount(), 0u);
    // With no spare left a new page texture is made, and deleted when dropped.
    CTexture* fresh = Put(a.get(), m_palette, &rect);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetLockCount(), 0);
    g_renderer->ReleaseSpriteCache();
    EXPECT_EQ(Cache().GetSpareCount(), 0u);
}

TEST_F(SpriteCache, CoordinatesComeFromTheRealTextureSize) {
    // A device whose smallest texture is 512 x 512 makes every page texture that large.
    platform::d3d::SetCapsOverride([](D3DDEVICEDESC7& caps) {
        caps.dwMinTextureWidth = 512;
        caps.dwMinTextureHeight = 512;
    });
    StartRecording();
    auto a = Image(33, 20);
    auto b = Image(33, 20);
    CTexRect rect{};
    CTexture* page = Put(a.get(), m_palette, &rect);
    ASSERT_EQ(page->GetWidth(), 512);
    EXPECT_FLOAT_EQ(rect.u1, 33.0f / 512);
    EXPECT_FLOAT_EQ(rect.v1, 20.0f / 512);
    Put(b.get(), m_palette, &rect);
    EXPECT_FLOAT_EQ(rect.u0, 64.0f / 512);
    // The cell layout stays that of a 256 x 256 page.
    EXPECT_EQ(Cache().GetBuckets()[5][0]->columns, 4);
}

TEST_F(SpriteCache, ServiceTenPullsTheFarEdgesOfLargeImagesIn) {
    StartRecording();
    g_clientInfo.ServiceType = 10;
    auto big = Image(65, 65);
    auto edge = Image(64, 65);
    CTexRect rect{};
    Put(big.get(), m_palette, &rect);
    EXPECT_FLOAT_EQ(rect.u1, 65.0f / 256 - 0.005f);
    EXPECT_FLOAT_EQ(rect.v1, 65.0f / 256 - 0.005f);
    Put(edge.get(), m_palette, &rect);
    EXPECT_FLOAT_EQ(rect.u1, 64.0f / 256); // bucket 7, a page of its own
    EXPECT_FLOAT_EQ(rect.v1, 65.0f / 256 - 0.005f);
}

TEST_F(SpriteCache, AMissingImageIsNotCached) {
    StartRecording();
    CTexRect rect{1, 2, 3, 4};
    EXPECT_EQ(Put(nullptr, m_palette, &rect), nullptr);
    EXPECT_EQ(g_renderer->FindCachedSpriteImage(nullptr, m_palette, &rect), nullptr);
    EXPECT_EQ(PageCount(), 0u);
    EXPECT_EQ(rect.u1, 3.0f);
}

} // namespace
