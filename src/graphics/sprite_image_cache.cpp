/*
 * Keeps palettised sprite images in texture pages divided into equal cells, so that an image is
 * uploaded once and then found by its image and palette addresses. A caller tries Find first and
 * on a miss calls Cache, which takes an unused or long idle cell from the bucket for the image's
 * size, or adds a page. Both stamp the cell and its page with the time, by which Cache reuses
 * cells and Evict drops pages. The index points straight into the pages, so a cell's entry has to
 * be removed before the cell is refilled or its page freed.
 */
#include "graphics/sprite_image_cache.h"

#include <algorithm>
#include <functional>

#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/client_info.h"
#include "platform/win32/win_time.h"

namespace {

constexpr float kEdgeInset = 0.005f;

// The page side for an image side: 256, or the next multiple of 256 above the size.
int PageSide(int size) { return size > CSpriteImageCache::kPageSize ? (size / 256 + 1) * 256 : 256; }

// Idle for longer than `limit` (the difference stays right across a clock wrap).
bool IdleFor(DWORD lastUse, DWORD now, DWORD limit) { return now - lastUse > limit; }

} // namespace

// The order matters: ReleaseAll moves locked page textures to the spares, and ReleaseSpares then
// deletes them.
CSpriteImageCache::~CSpriteImageCache() {
    ReleaseAll();
    ReleaseSpares();
}

// Hashes the two addresses, not the contents, so pixels or colours changed in place do not make a
// new key. The shifts keep the result dependent on which address is which.
std::size_t CSpriteImageCache::KeyHash::operator()(const Key& key) const {
    const std::size_t a = std::hash<const void*>()(key.image);
    const std::size_t b = std::hash<const void*>()(key.palette);
    return a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
}

int CSpriteImageCache::SizeClass(int size) {
    if (size <= 32) {
        return 0;
    }
    if (size <= 64) {
        return 1;
    }
    if (size <= 128) {
        return 2;
    }
    return size <= 256 ? 3 : 4;
}

// Classes 0 to 3 are cells of 32, 64, 128 and 256 pixels. Class 4 has no fixed size and gives -1;
// Cache works out its cells from the page side.
int CSpriteImageCache::SizeOfClass(int sizeClass) { return sizeClass >= 0 && sizeClass <= 3 ? 32 << sizeClass : -1; }

// Five width classes times five height classes give buckets 0 to 24: an image of 40 x 100 has
// classes 1 and 2 and goes to bucket 7.
int CSpriteImageCache::BucketOf(int width, int height) { return SizeClass(width) * 5 + SizeClass(height); }

void CSpriteImageCache::CreateSpareTextures(int count) {
    for (int i = 0; i < count; ++i) {
        CTexture* texture = g_TexMgr.CreateTexture(kPageSize, kPageSize, 0);
        // The lock marks the texture as belonging to the spares: DropPage puts a locked texture
        // back there instead of deleting it.
        texture->AddLock();
        m_spares.push_back(texture);
    }
}

CTexture* CSpriteImageCache::Find(const CSprImage* image, const DWORD* palette, CTexRect* rect) {
    auto it = m_index.find(Key{image, palette});
    if (it == m_index.end()) {
        return nullptr;
    }
    const DWORD now = timeGetTime();
    Cell& cell = *it->second.cell;
    // Both times are needed: the cell's keeps Cache from reusing it, the page's keeps Evict from
    // dropping the whole page.
    cell.lastUse = now;
    it->second.page->lastUse = now;
    if (rect != nullptr) {
        *rect = CTexRect{cell.u0, cell.v0, cell.u1, cell.v1};
    }
    return it->second.page->texture;
}

// Does not check whether the pair is cached already; a second call would take another cell and
// point the index there. Hence Find comes first.
CTexture* CSpriteImageCache::Cache(const CSprImage* image, const DWORD* palette, CTexRect* rect) {
    if (image == nullptr) {
        return nullptr;
    }
    const int w = image->width;
    const int h = image->height;
    const int bucket = BucketOf(w, h);
    const DWORD now = timeGetTime();
    const int pageWidth = PageSide(w);
    const int pageHeight = PageSide(h);
    // Cells of the largest class span the page, so an image wider or taller than 512
    // pixels still fits its cell.
    const int wc = SizeClass(w);
    const int hc = SizeClass(h);
    const int cellWidth = wc < 4 ? SizeOfClass(wc) : std::max(512, pageWidth);
    const int cellHeight = hc < 4 ? SizeOfClass(hc) : std::max(512, pageHeight);

    Page* chosenPage = nullptr;
    Cell* chosenCell = nullptr;
    // The first pass searches the existing pages and adds one if no cell is free; the second finds
    // a cell in the new page.
    for (int pass = 0; pass < 2 && chosenCell == nullptr; ++pass) {
        for (auto& page : m_buckets[bucket]) {
            // Pages in a class 4 bucket can differ in size: an image 300 pixels wide makes cells
            // of 512, too narrow for one of 700, which needs 768.
            if (w > page->cellWidth || h > page->cellHeight) {
                continue;
            }
            for (Cell& cell : page->cells) {
                // A last use of 0 marks a cell that was never filled.
                if (cell.lastUse == 0 || IdleFor(cell.lastUse, now, kCellIdleTime)) {
                    chosenPage = page.get();
                    chosenCell = &cell;
                    break;
                }
            }
            if (chosenCell != nullptr) {
                break;
            }
        }
        if (chosenCell == nullptr && pass == 0) {
            AddPage(bucket, pageWidth, pageHeight, cellWidth, cellHeight);
        }
    }
    if (chosenCell == nullptr) {
        return nullptr;
    }
    TakeCell(*chosenPage, *chosenCell, image, palette, now);
    if (rect != nullptr) {
        *rect = CTexRect{chosenCell->u0, chosenCell->v0, chosenCell->u1, chosenCell->v1};
    }
    return chosenPage->texture;
}

CSpriteImageCache::Page* CSpriteImageCache::AddPage(int bucket, int pageWidth, int pageHeight, int cellWidth,
                                                    int cellHeight) {
    auto page = std::make_unique<Page>();
    // Spares have the standard page size, so a larger page gets a texture of its own, which is not
    // locked here.
    if (pageWidth > kPageSize || pageHeight > kPageSize) {
        page->texture = g_TexMgr.CreateTexture(pageWidth, pageHeight, 0);
    } else if (!m_spares.empty()) {
        page->texture = m_spares.back();
        m_spares.pop_back();
    } else {
        page->texture = g_TexMgr.CreateTexture(kPageSize, kPageSize, 0);
    }
    // A spare may still hold the pixels of its former page.
    page->texture->ClearColor(nullptr, 0);
    page->width = pageWidth;
    page->height = pageHeight;
    page->cellWidth = cellWidth;
    page->cellHeight = cellHeight;
    page->columns = pageWidth / cellWidth;
    page->rows = pageHeight / cellHeight;
    // Texture coordinates come from the texture's real size, which the device may have
    // made larger or smaller than the page.
    page->textureWidth = page->texture->GetWidth() > 0 ? page->texture->GetWidth() : pageWidth;
    page->textureHeight = page->texture->GetHeight() > 0 ? page->texture->GetHeight() : pageHeight;
    // Sized once and not again, because the index keeps pointers to the cells. A page of 256 x 256
    // with cells of 64 x 128 has 4 columns and 2 rows, so 8 cells.
    page->cells.resize(static_cast<std::size_t>(page->columns) * static_cast<std::size_t>(page->rows));
    for (int r = 0; r < page->rows; ++r) {
        for (int c = 0; c < page->columns; ++c) {
            Cell& cell = page->cells[static_cast<std::size_t>(r * page->columns + c)];
            cell.x = c * cellWidth;
            cell.y = r * cellHeight;
            cell.u0 = static_cast<float>(cell.x) / static_cast<float>(page->textureWidth);
            cell.v0 = static_cast<float>(cell.y) / static_cast<float>(page->textureHeight);
        }
    }
    // The bucket owns the page through a pointer, so the page keeps its address when the bucket
    // grows and the index stays valid.
    m_buckets[bucket].push_back(std::move(page));
    return m_buckets[bucket].back().get();
}

void CSpriteImageCache::TakeCell(Page& page, Cell& cell, const CSprImage* image, const DWORD* palette, DWORD now) {
    // Has to come before the new image and palette are stored, since the old ones form the key to
    // remove.
    Forget(cell);
    const int w = image->width;
    const int h = image->height;
    cell.image = image;
    cell.palette = palette;
    // The far edge follows the image, not the cell: 40 pixels at x 64 in a texture 256 wide end at
    // 104 / 256 = 0.40625.
    cell.u1 = static_cast<float>(cell.x + w) / static_cast<float>(page.textureWidth);
    cell.v1 = static_cast<float>(cell.y + h) / static_cast<float>(page.textureHeight);
    if (g_clientInfo.ServiceType == 10) {
        // The inset is in texture coordinates, so 0.005 is 1.28 pixels of a texture 256 wide;
        // sides up to 64 pixels keep their exact edge.
        if (w > 64) {
            cell.u1 -= kEdgeInset;
        }
        if (h > 64) {
            cell.v1 -= kEdgeInset;
        }
    }
    page.texture->UploadPalImage(cell.x, cell.y, page.cellWidth, page.cellHeight, w, h, image->pixels.data(),
                                 static_cast<DWORD>(image->pixels.size()), palette);
    cell.lastUse = now;
    page.lastUse = now;
    m_index[Key{image, palette}] = Slot{&page, &cell};
}

void CSpriteImageCache::Forget(const Cell& cell) {
    if (cell.image == nullptr) {
        return;
    }
    auto it = m_index.find(Key{cell.image, cell.palette});
    // If the same pair was cached again in another cell, the entry belongs to that cell and must
    // stay.
    if (it != m_index.end() && it->second.cell == &cell) {
        m_index.erase(it);
    }
}

// Clears the index entries and gives up the texture; the caller still has to remove the page from
// its bucket.
void CSpriteImageCache::DropPage(Page& page) {
    for (const Cell& cell : page.cells) {
        Forget(cell);
    }
    if (page.texture != nullptr && page.texture->GetLockCount() > 0) {
        m_spares.push_back(page.texture);
    } else {
        delete page.texture;
    }
    page.texture = nullptr;
}

// Drops whole pages, so one recently used cell keeps its neighbours cached. Returns the cutoff
// time, the current time less kPageIdleTime.
DWORD CSpriteImageCache::Evict() {
    const DWORD now = timeGetTime();
    for (auto& bucket : m_buckets) {
        for (auto it = bucket.begin(); it != bucket.end();) {
            if (IdleFor((*it)->lastUse, now, kPageIdleTime)) {
                DropPage(**it);
                // erase returns the following page, so the iterator must not be advanced as well.
                it = bucket.erase(it);
            } else {
                ++it;
            }
        }
    }
    return now - kPageIdleTime;
}

void CSpriteImageCache::ReleaseAll() {
    for (auto& bucket : m_buckets) {
        for (auto& page : bucket) {
            DropPage(*page);
        }
        bucket.clear();
    }
    m_index.clear();
}

void CSpriteImageCache::ReleaseSpares() {
    for (CTexture* texture : m_spares) {
        // Undoes the AddLock of CreateSpareTextures before the texture is deleted.
        texture->ReleaseLock();
        delete texture;
    }
    m_spares.clear();
}
