// The sprite-image page cache: palette sprite images packed into shared page textures,
// one cell per (image, palette) pair. Pages live in 25 buckets by image size class;
// cells are reused after 3,750 ms without use and pages dropped after 15,000 ms. Page
// textures of 256 x 256 made up front are kept locked in a spare list and recycled.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/win32/win_types.h"

class CTexture;
struct CSprImage;
struct CTexRect;

class CSpriteImageCache {
public:
    static constexpr int kBucketCount = 25;
    static constexpr int kPageSize = 256;
    static constexpr int kSparePageCount = 50;
    static constexpr DWORD kPageIdleTime = 15000;
    static constexpr DWORD kCellIdleTime = kPageIdleTime / 4;

    struct Cell {
        const CSprImage* image = nullptr;
        const DWORD* palette = nullptr;
        DWORD lastUse = 0; // 0: never used
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 0.0f;
        float v1 = 0.0f;
        int x = 0;
        int y = 0;
    };

    struct Page {
        CTexture* texture = nullptr;
        int columns = 0;
        int rows = 0;
        int cellWidth = 0;
        int cellHeight = 0;
        std::vector<Cell> cells; // never resized after the page is made
        DWORD lastUse = 0;
        int width = 0; // the page size the cells are laid out on
        int height = 0;
        int textureWidth = 0; // the size the device gave the texture, for texture coordinates
        int textureHeight = 0;
    };

    CSpriteImageCache() = default;
    ~CSpriteImageCache();
    CSpriteImageCache(const CSpriteImageCache&) = delete;
    CSpriteImageCache& operator=(const CSpriteImageCache&) = delete;

    // Makes `count` spare page textures, each locked once.
    void CreateSpareTextures(int count);

    // The page texture of the cell that holds the image with this palette, or null.
    // A hit stamps the cell and its page and writes the cell's rectangle.
    CTexture* Find(const CSprImage* image, const DWORD* palette, CTexRect* rect);
    // Puts the image into a free cell (a new page when none is free) and returns the
    // page texture with the rectangle written; null for a null image.
    CTexture* Cache(const CSprImage* image, const DWORD* palette, CTexRect* rect);
    // Drops the pages idle for more than 15,000 ms; returns now - 15,000.
    DWORD Evict();
    // Drops every page: locked page textures go back to the spare list, others are deleted.
    void ReleaseAll();
    // Unlocks and deletes every spare page texture.
    void ReleaseSpares();

    // Bucket of an image size: width class x 5 + height class.
    static int BucketOf(int width, int height);
    // 0 up to 32 pixels, 1 up to 64, 2 up to 128, 3 up to 256, 4 beyond.
    static int SizeClass(int size);
    // 32, 64, 128, 256 for the classes 0 to 3; -1 otherwise.
    static int SizeOfClass(int sizeClass);

    // The pages of buckets 0 to kBucketCount - 1.
    const std::vector<std::unique_ptr<Page>>* GetBuckets() const { return m_buckets; }
    std::size_t GetSpareCount() const { return m_spares.size(); }

private:
    struct Key {
        const CSprImage* image;
        const DWORD* palette;
        bool operator==(const Key& other) const { return image == other.image && palette == other.palette; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Slot {
        Page* page;
        Cell* cell;
    };

    Page* AddPage(int bucket, int pageWidth, int pageHeight, int cellWidth, int cellHeight);
    void TakeCell(Page& page, Cell& cell, const CSprImage* image, const DWORD* palette, DWORD now);
    void DropPage(Page& page);
    void Forget(const Cell& cell);

    std::vector<std::unique_ptr<Page>> m_buckets[kBucketCount];
    std::vector<CTexture*> m_spares;
    std::unordered_map<Key, Slot, KeyHash> m_index;
};
