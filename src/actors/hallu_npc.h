// The hallucination copy of an actor that is not a player character: it takes the source's
// look, stays whole for 107 frames, then fades on every fourth frame.
#pragma once

#include "actors/blur_pc.h"
#include "actors/npc.h"

class CHalluNPC : public CNpc {
public:
    explicit CHalluNPC(CGameActor& source);

    bool OnProcess() override;
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    void Render(const C3dMatrix& view) override;

    SAfterimageFade m_fade;
    int m_frameCount = 0;
};
