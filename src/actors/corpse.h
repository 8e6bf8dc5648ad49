// The body a dead actor leaves: its last frame, lying, fading out over 255 ticks.
#pragma once

#include "actors/render_object.h"

class CCorpse : public CRenderObject {
public:
    static constexpr float kFadeTicks = 255.0f;

    CCorpse();

    // The last frame of the action seen from the camera; false once faded out.
    bool OnProcess() override;
    // Every message is ignored.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
};
