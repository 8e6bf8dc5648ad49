// The plant of the plant-summoning effects: a non-player actor that shows one coloured
// plant for 60 frames.
#pragma once

#include "actors/npc.h"

class CHalluPlant : public CNpc {
public:
    CHalluPlant();

    bool OnProcess() override;
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    void Render(const C3dMatrix& view) override;

    static constexpr int kLifeFrames = 60;
    int m_frameCount = 0;
};

// The plant of effect 1602..1606 at the position, in the world's object list; null for
// another effect id or without a world.
CHalluPlant* MakeHalluPlant(int effectId, const C3dVector& position);
