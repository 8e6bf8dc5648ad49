// An item lying on the ground: one sprite at a cell, a short rise and fall when it was
// just dropped, a periodic glint, a shadow, a name for the mouse-over text and a picking
// box so that the player can click it. The world finds it by its server id (m_id).
#pragma once

#include <cstdint>
#include <string>

#include "actors/render_object.h"

// The entry record of a ground item (AM_ENTRY_SPAWN, a1).
struct SGroundItemEntryRecord {
    char itemIdText[16]; // the item id as decimal text, zero-terminated within the field
    std::int32_t objectId;
    std::int32_t cellX;
    std::int32_t cellY;
    std::int32_t subX;
    std::int32_t subY;
    std::int32_t dropFlag;
    std::int32_t amount;
    std::int32_t identified;
    std::int32_t extra;
};

class CItem : public CRenderObject {
public:
    // A ground item's entry in the pick tree: the job value it carries, and the pick kind
    // by which the game mode's click handling knows a ground item (1).
    static constexpr int kPickJob = 32001;
    static constexpr int kPickKind = 1;
    // Pixels a pick box has at least, at a renderer x scale of 1.
    static constexpr float kMinPickBox = 34.0f;

    CItem();
    ~CItem() override;

    // The glint and the drop fall; stays until the world removes it.
    bool OnProcess() override;
    // AM_ENTRY_SPAWN with a1 = the entry record; every other message is ignored.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    // The shadow at 0.4 of the scale, then the sprite.
    void Render(const C3dMatrix& view) override;
    void AddPickingInfo(const CScreenBox& box, float x, float y) override;

    std::string m_name;
    int m_itemId = 0;
    std::int16_t m_itemIdShort = 0;
    int m_identified = 0;
    int m_objectId = 0;
    int m_extraByte = 0;
    int m_falling = 0;
    float m_startSpeed = 0.0f;
    float m_startHeight = 0.0f;
    BYTE m_isPickable = 1;
    BYTE m_isGlinting = 0;
    DWORD m_flashColor = 0xFFFFFF00;

private:
    void Enter(const SGroundItemEntryRecord& record);
    float GroundHeight() const;
};
