// A world object with a place in the world and the server's id. Sprites, actions,
// colours and their drawing join it with the render objects themselves.
#pragma once

#include "actors/game_object.h"
#include "foundation/3d_vector.h"

class CRenderObject : public CGameObject {
public:
    C3dVector m_pos{0.0f, 0.0f, 0.0f}; // x and z on the ground, y the height
    int m_id = 0;                      // the server's id of the object
};
