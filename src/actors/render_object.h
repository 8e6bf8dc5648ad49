// A world object with a place in the world and the server's id. Sprites, actions,
// colours and their drawing join it with the render objects themselves.
#pragma once

#include "actors/game_object.h"
#include "foundation/3d_vector.h"

class CRenderObject : public CGameObject {
public:
    C3dVector m_pos{0.0f, 0.0f, 0.0f}; // x and z on the ground, y the height
    // The screen point of the position and the projection scale at its depth, as the
    // last drawing left them.
    int m_screenX = 0;
    int m_screenY = 0;
    float m_screenScale = 1.0f;
    int m_id = 0; // the server's id of the object
};
