// An item lying on the ground, found by its server id (m_id). Its sprite and drawing
// join it with the ground items themselves.
#pragma once

#include "actors/render_object.h"

class CItem : public CRenderObject {
public:
    // Stays until the world removes it.
    bool OnProcess() override { return true; }
};
