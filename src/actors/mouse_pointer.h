// The animated marker on the ground where the player clicked or points. The game mode
// makes one, adds it to the world's list and drives it with two messages; it is hidden
// until shown and hides itself again when a countdown runs out.
#pragma once

#include "actors/render_object.h"

class CMousePointer : public CRenderObject {
public:
    CMousePointer();

    // The frame follows the clock; a running countdown hides the marker. Never finishes.
    bool OnProcess() override;
    // AM_POINTER_SHOW and AM_POINTER_HOVER; other messages are ignored.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;

    int m_hideCountdown = 0; // steps left before the marker hides (0: none)
};
