// Small services of the game mode: the keep-alive request, the rebuild of the world's
// objects on a same-map move, message effects, pending ids, the held item, the pointer.
#include "actors/mouse_pointer.h"
#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "platform/win32/win_time.h"
#include "world/view.h"
#include "world/weather.h"
#include "world/world.h"

BYTE g_pingMeasureOn = 0;
// Grows by one entry with each keep-alive sent while measuring is on.
std::list<DWORD> g_pingSendTimes;
DWORD g_pingFirstTime = 0;

namespace {

constexpr std::uint16_t kKeepAlivePacket = 0x360;
constexpr int kPointerMarkMsg = 1;

} // namespace

void CGameMode::SendKeepAlive(bool force) {
    const DWORD now = timeGetTime();
    // The unsigned difference stays right when the millisecond clock wraps. A forced request skips
    // this test but still restarts the interval below.
    if (!force && now - m_keepAliveTime <= kKeepAliveInterval) {
        return;
    }
    m_keepAliveTime = now;
    // The packet is the id and the send time, both low byte first, so the id 0x360 goes out as
    // 0x60, 0x03. The length the packet table gives this id has to match these six bytes.
    BYTE packet[6] = {static_cast<BYTE>(kKeepAlivePacket & 0xFF),
                      static_cast<BYTE>(kKeepAlivePacket >> 8),
                      static_cast<BYTE>(now),
                      static_cast<BYTE>(now >> 8),
                      static_cast<BYTE>(now >> 16),
                      static_cast<BYTE>(now >> 24)};
    GetConnection().Send(CConnection::GetPacketSize(kKeepAlivePacket), packet);
    if (g_pingMeasureOn != 0) {
        g_pingSendTimes.push_back(now);
        // Set once from the oldest entry; later sends leave it alone until something sets it back
        // to 0.
        if (g_pingFirstTime == 0) {
            g_pingFirstTime = g_pingSendTimes.front();
        }
    }
}

void CGameMode::RebuildWorldObjects() {
    if (m_world == nullptr) {
        return;
    }
    // The pointer is one of the world's objects, so it is dropped before they are cleared and made
    // anew below. The player must exist again before PlacePlayer, and the view is moved last, once
    // the player has its position.
    m_mousePointer = nullptr;
    m_world->ClearObjects();
    m_world->CreatePlayer();
    // The clear took the map's emitters and particle effects with it.
    m_world->AddMapObjects();
    PlacePlayer();
    g_Weather.ForgetEffect();
    MakeMousePointer();
    if (m_view != nullptr && m_world->player != nullptr) {
        // The view's point and its destination are set to the same place, so no travel from the
        // old position remains.
        m_view->at = m_world->player->m_pos;
        m_view->destAt = m_world->player->m_pos;
    }
}

void CGameMode::MakeMousePointer() {
    if (m_world == nullptr) {
        return;
    }
    m_mousePointer = new CMousePointer;
    // The world's list and the member hold the same object. Clearing the world must therefore go
    // with resetting the member, as RebuildWorldObjects does.
    m_world->objects.push_back(m_mousePointer);
}

void CGameMode::AddMsgEffect(CGameObject* effect) { AddToWorld(effect); }

void CGameMode::RemovePendingId(std::uint32_t id) {
    for (auto it = m_pendingIds.begin(); it != m_pendingIds.end(); ++it) {
        if (*it == id) {
            // Only the first match goes, so an id entered twice stays pending once. The return is
            // needed because erasing makes the iterator unusable.
            m_pendingIds.erase(it);
            return;
        }
    }
}

void CGameMode::ClearDrag() {
    m_drag.source = 0;
    m_drag.id = 0;
    m_drag.itemA = 0;
    m_drag.count = 0;
    // The empty slot is -1, whereas the other numbers are emptied to 0.
    m_drag.slot = -1;
    m_drag.itemC = 0;
    m_drag.identified = 0;
    m_drag.resourceName.clear();
    m_drag.name.clear();
    m_drag.level = 0;
    for (std::int32_t& card : m_drag.cards) {
        card = 0;
    }
    m_drag.target = nullptr;
}

void CGameMode::SetDragSource(int source, int id) {
    // An id of -1 leaves the drag as it was, source included.
    if (id == -1) {
        return;
    }
    m_drag.source = source;
    m_drag.id = id;
}

void CGameMode::PostMouseMarker(float x, float y, int kind) {
    if (m_mousePointer == nullptr) {
        return;
    }
    // The coordinates are passed by the address of a local array, so the receiver has to read them
    // during the call.
    const float point[2] = {x, y};
    m_mousePointer->SendMsg(nullptr, kPointerMarkMsg, reinterpret_cast<std::intptr_t>(point), kind, 0, 0);
}
