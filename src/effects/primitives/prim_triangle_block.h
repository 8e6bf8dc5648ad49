// A primitive's own triangle records. The block is large and most primitives use a few
// records, so a record is set up (zeroed, black specular) when it is first taken, not
// when the primitive is made.
#pragma once

#include <new>
#include <utility>

#include "graphics/render_prim.h"

using PrimTriangle = CRenderTriangle;

template <int Count> class PrimTriangleBlock {
public:
    // Record i; only records handed out by Prepare are set up.
    const PrimTriangle& operator[](int i) const {
        return *std::launder(reinterpret_cast<const PrimTriangle*>(m_storage) + i);
    }
    PrimTriangle& operator[](int i) { return const_cast<PrimTriangle&>(std::as_const(*this)[i]); }

    // Records [first, first + n) ready for use; records taken before keep what they hold.
    PrimTriangle* Prepare(int first, int n) {
        for (int i = m_ready; i < first + n; ++i) {
            auto* tri = new (reinterpret_cast<PrimTriangle*>(m_storage) + i) PrimTriangle{};
            for (CScreenVertex& vertex : tri->vertices) {
                vertex.specular = 0xFF000000;
            }
        }
        if (first + n > m_ready) {
            m_ready = first + n;
        }
        return &(*this)[first];
    }

    int ReadyCount() const { return m_ready; }

private:
    alignas(PrimTriangle) unsigned char m_storage[sizeof(PrimTriangle) * Count];
    int m_ready = 0;
};
