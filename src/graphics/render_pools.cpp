/*
 * Hands out runs of vertices from a growing list of blocks. m_block and m_offset mark the next
 * free place and only move forward until Rewind.
 */
#include "graphics/render_pools.h"

#include <algorithm>

// At least one vertex in a first block, so Alloc can always look at the current block.
CVertexArena::CVertexArena(std::size_t blockSize) : m_blockSize(std::max<std::size_t>(blockSize, 1)) {
    m_blocks.push_back({std::make_unique<CScreenVertex[]>(m_blockSize), m_blockSize});
    m_capacity = m_blockSize;
}

CScreenVertex *CVertexArena::Alloc(int count) {
    if (count < 1) {
        return nullptr;
    }
    const auto n = static_cast<std::size_t>(count);
    if (m_blocks[m_block].count - m_offset < n) {
        // The rest of this block stays unused this frame.
        std::size_t next = m_block + 1;
        while (next < m_blocks.size() && m_blocks[next].count < n) {
            ++next;
        }
        if (next == m_blocks.size()) {
            // An oversized request gets a block of exactly its own size.
            const std::size_t size = std::max(m_blockSize, n);
            m_blocks.push_back({std::make_unique<CScreenVertex[]>(size), size});
            m_capacity += size;
        }
        m_block = next;
        m_offset = 0;
    }
    CScreenVertex *first = &m_blocks[m_block].vertices[m_offset];
    // Reused blocks still hold an earlier frame's vertices.
    for (std::size_t i = 0; i < n; ++i) {
        first[i] = CScreenVertex{0, 0, 0, 0, 0, 0xFF000000, 0, 0};
    }
    m_offset += n;
    m_used += n;
    return first;
}

void CVertexArena::Rewind() {
    m_block = 0;
    m_offset = 0;
    m_used = 0;
}
