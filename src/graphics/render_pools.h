// The renderer's per-frame storage: record pools and the vertex arena. Both hand out
// memory from blocks that never move, so a pointer stays valid until the next rewind,
// and both keep their blocks across rewinds, so a steady frame allocates nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "graphics/screen_vertex.h"

// Records handed out in order; Rewind makes the first record the next one again.
// A reused record keeps its old contents.
template <class T> class CRecordPool {
  public:
    using Init = void (*)(T &record);

    CRecordPool(std::size_t initialCount, std::size_t growCount, Init init)
        : m_growCount(growCount), m_init(init) {
        AddBlock(initialCount);
    }

    T *Alloc() {
        if (m_offset == m_blocks[m_block].count) {
            ++m_block;
            m_offset = 0;
            if (m_block == m_blocks.size()) {
                AddBlock(m_growCount);
            }
        }
        ++m_used;
        return &m_blocks[m_block].records[m_offset++];
    }

    void Rewind() {
        m_block = 0;
        m_offset = 0;
        m_used = 0;
    }

    std::size_t GetCapacity() const { return m_capacity; }
    std::size_t GetUsed() const { return m_used; }

  private:
    struct Block {
        std::unique_ptr<T[]> records;
        std::size_t count;
    };

    void AddBlock(std::size_t count) {
        Block block{std::make_unique<T[]>(count), count};
        if (m_init != nullptr) {
            for (std::size_t i = 0; i < count; ++i) {
                m_init(block.records[i]);
            }
        }
        m_blocks.push_back(std::move(block));
        m_capacity += count;
    }

    std::vector<Block> m_blocks;
    std::size_t m_block = 0;
    std::size_t m_offset = 0;
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;
    std::size_t m_growCount;
    Init m_init;
};

// Runs of screen vertices for one frame. A run never straddles two blocks; a request
// that does not fit the rest of the current block starts in the next block that can
// hold it (a new one when none can).
class CVertexArena {
  public:
    explicit CVertexArena(std::size_t blockSize);

    // `count` zeroed vertices with the specular 0xFF000000; null for a count below 1.
    CScreenVertex *Alloc(int count);
    void Rewind();

    std::size_t GetCapacity() const { return m_capacity; }
    std::size_t GetUsed() const { return m_used; }
    std::size_t GetBlockCount() const { return m_blocks.size(); }

  private:
    struct Block {
        std::unique_ptr<CScreenVertex[]> vertices;
        std::size_t count;
    };

    std::vector<Block> m_blocks;
    std::size_t m_blockSize;
    std::size_t m_block = 0;
    std::size_t m_offset = 0;
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;
};
