// Layer priorities (".imf"): for each sprite layer of a character, action and motion,
// the layer's place in the drawing order and its offset.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/res.h"

// One action of one layer: per motion, the priority and the x and y offsets.
struct CImfAction {
    std::vector<std::int32_t> priority;
    std::vector<std::int32_t> xOffset;
    std::vector<std::int32_t> yOffset;
};

class CImfRes : public CRes {
public:
    struct Offset {
        std::int32_t x;
        std::int32_t y;
    };

    CRes* Clone() const override { return new CImfRes; }
    bool Load(const char* path) override;
    // Empties the tables.
    void Reset() override;

    // The first layer drawn at this priority for (action, motion), or -1.
    int GetLayerAtPriority(int priority, int action, int motion) const;
    // The layer's offset; (0, 0) outside the table.
    Offset GetLayerInfo(int layer, int action, int motion) const;
    // The layer's priority; -1 outside the table.
    int GetPriority(int layer, int action, int motion) const;
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    // 0 outside the table.
    int GetActionCount(int layer) const;
    int GetMotionCount(int layer, int action) const;
    // The most motions among the layer's actions.
    int GetMaxMotionCount(int layer) const;

private:
    const CImfAction* FindAction(int layer, int action) const;

    std::vector<std::vector<CImfAction>> m_layers;
};
