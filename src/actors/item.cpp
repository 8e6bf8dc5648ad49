/*
 * Runs an item on the ground from its entry record to its picking box. The spawn message fills in
 * position, sprite and name and notes the creation time. OnProcess works out the glint and the
 * fall from the time passed since then, not from a frame count, so both run at the same speed at
 * any frame rate.
 */
#include "actors/item.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/msg_format.h"
#include "gamedata/item_record.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace {

constexpr float kTickMs = 24.0f;
constexpr float kDropRise = -0.6f;
constexpr float kDropStart = 15.0f;
// In ticks of 24 ms: 92 ticks are 2208 ms.
constexpr int kGlintCycle = 92;
constexpr int kNameMsg = 183;

} // namespace

CItem::CItem() {
    m_isVisible = 1;
    m_scale = 1.0f;
}

CItem::~CItem() { m_name.clear(); }

int CItem::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                   std::int64_t a4) {
    if (message != AM_ENTRY_SPAWN) {
        return CRenderObject::SendMsg(sender, message, a1, a2, a3, a4);
    }
    if (const auto* record = reinterpret_cast<const SGroundItemEntryRecord*>(static_cast<std::intptr_t>(a1))) {
        Enter(*record);
    }
    return 0;
}

float CItem::GroundHeight() const {
    const CGameMode* mode = GetCurGameMode();
    const CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
    // Without a world or its height data the item's own height is the answer, so Enter leaves
    // m_pos.y as it is.
    return world != nullptr && world->attr != nullptr ? world->attr->GetHeight(m_pos.x, m_pos.z) : m_pos.y;
}

void CItem::Enter(const SGroundItemEntryRecord& record) {
    // The text field need not end in a zero: read no further than the field.
    const std::string idText(record.itemIdText, strnlen(record.itemIdText, sizeof(record.itemIdText)));
    m_objectId = record.objectId;
    m_id = record.objectId;
    m_name = idText;
    if (const CGameMode* mode = GetCurGameMode()) {
        mode->SubCellToWorld(record.cellX, record.cellY, record.subX, record.subY, &m_pos.x, &m_pos.z);
    }
    m_pos.y = GroundHeight();
    // Smaller y is higher up: a dropped item starts 15 units above the ground, and the negative
    // start speed lifts it a little more.
    if (record.dropFlag != 0) {
        m_falling = 1;
        m_startSpeed = kDropRise;
        m_pos.y -= kDropStart;
    } else {
        m_falling = 0;
    }
    // Taken after the shift, because OnProcess computes the fall from this height.
    m_startHeight = m_pos.y;
    const std::string sprite = g_gameState.GetItemSpriteName(idText.c_str(), record.identified != 0);
    SetSprite((sprite + ".spr").c_str());
    SetAction((sprite + ".act").c_str());
    m_itemId = static_cast<int>(std::strtol(idText.c_str(), nullptr, 10));
    m_itemIdShort = static_cast<std::int16_t>(m_itemId);
    m_identified = record.identified & 0xFF;
    m_extraByte = record.extra & 0xFF;
    SItemRecord item;
    item.itemIdText = idText;
    item.identified = static_cast<std::uint8_t>(m_identified);
    m_name = FormatMsgText(MsgStr(kNameMsg), {item.GetDisplayName(), record.amount});
    m_createTime = timeGetTime();
}

bool CItem::OnProcess() {
    const float t = static_cast<float>(timeGetTime() - m_createTime) / kTickMs;
    const int tick = static_cast<int>(t) % kGlintCycle;
    // The glint is on for the last two ticks of a cycle, from 2160 ms up to 2208 ms.
    m_isGlinting = tick == 90 || tick == 91 ? 1 : 0;
    if (m_falling != 0) {
        // A parabola in ticks: it rises about 1.1 units, peaks near tick 3.6 and, over level
        // ground, lands after about 17.5 ticks, or 420 ms.
        m_pos.y = (0.083f * t + m_startSpeed) * t + m_startHeight;
        const float ground = GroundHeight();
        // Past the ground means a larger y; the item is set exactly on it and the fall ends.
        if (m_pos.y > ground) {
            m_pos.y = ground;
            m_falling = 0;
        }
    }
    return true;
}

void CItem::Render(const C3dMatrix& view) {
    if (m_isVisible == 0) {
        return;
    }
    DrawShadow(view, 0.4f * m_scale);
    DrawBody(view, false);
}

void CItem::AddPickingInfo(const CScreenBox& box, float x, float y) {
    if (m_isPickable != 0) {
        // Worked out once, at the first pickable item, and kept: a later change of the renderer
        // scale does not alter it.
        static const int minSize =
            static_cast<int>((g_renderer != nullptr ? g_renderer->GetXScale() : 1.0f) * kMinPickBox);
        auto record = std::make_unique<PickingInfo>();
        record->left = std::min(box.minX, box.maxX);
        record->top = box.minY;
        record->right = std::max(box.minX, box.maxX);
        record->bottom = box.maxY;
        record->depthA = box.depth + 300.0f;
        record->depthB = box.depth + 300.0f;
        const float width = record->right - record->left;
        if (width < static_cast<float>(minSize)) {
            // The box grows equally on both sides and keeps its centre: 20 pixels wide with a
            // minimum of 34 gives 7 more on each side.
            const float grow = (static_cast<float>(minSize) - width) / 2.0f;
            record->left -= grow;
            record->right += grow;
        }
        const float height = record->bottom - record->top;
        if (height < static_cast<float>(minSize)) {
            const float grow = (static_cast<float>(minSize) - height) / 2.0f;
            record->top -= grow;
            record->bottom += grow;
        }
        record->id = m_objectId;
        record->job = kPickJob;
        record->kind = kPickKind;
        g_actorPickNode.Insert(std::move(record));
    }
    SetScreenPos(x, y);
}
