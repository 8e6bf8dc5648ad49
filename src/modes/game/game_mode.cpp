#include "modes/game/game_mode.h"

#include <cmath>

#include "actors/mouse_pointer.h"
#include "actors/player.h"
#include "actors/player_name_dictionary.h"
#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/sound_mgr.h"
#include "graphics/formats/3d_attr.h"
#include "modes/game/mode_frame.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/game_state_links.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/3d_ground15.h"
#include "world/actor_pick_node.h"
#include "world/path_finder.h"
#include "world/view.h"
#include "world/weather.h"
#include "world/world.h"

int g_cellMarkerSwitch = 0;
DWORD g_logicTicksDue = 0;
BYTE g_awayMessageSwitch = 0;

namespace {

// The game state's questions about the world, answered from the mode's world.
class CWorldLinks : public CGameStateLinks {
public:
    explicit CWorldLinks(const CGameMode& mode) : m_mode(mode) {}

    CGameActor* FindActor(std::uint32_t id) override {
        const CWorld* world = m_mode.GetWorld();
        return world != nullptr ? world->FindActor(static_cast<int>(id)) : nullptr;
    }
    bool GetPlayerId(std::uint32_t& id) override {
        const CPlayer* player = m_mode.GetPlayer();
        if (player == nullptr) {
            return false;
        }
        id = static_cast<std::uint32_t>(player->m_id);
        return true;
    }
    int GetPlayerGuildId() override {
        CPlayer* player = m_mode.GetPlayer();
        return player != nullptr ? player->GetGuildId() : 0;
    }
    int GetWorldValue76() override { return m_mode.GetWorld() != nullptr ? m_mode.GetWorld()->mapKindFlag1 : 0; }
    int GetWorldValue80() override { return m_mode.GetWorld() != nullptr ? m_mode.GetWorld()->mapKindFlag2 : 0; }

private:
    const CGameMode& m_mode;
};

} // namespace

CGameMode* GetCurGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

CGameMode::CGameMode() : m_links(std::make_unique<CWorldLinks>(*this)) {}

CGameMode::~CGameMode() {
    if (&GetGameStateLinks() == m_links.get()) {
        SetGameStateLinks(nullptr);
    }
    delete m_world;
    delete m_view;
}

void CGameMode::OnInit(const char* worldName) {
    ResetFrameTimer();
    m_isFadeInPending = 1;
    m_pickedEntry = nullptr;
    g_IgnoreOccluders = 0;
    m_nameCardHolder.Clear();
    CopyWorldName(m_worldName, worldName);
    m_world = new CWorld;
    m_world->gameMode = this;
    m_view = new CView;
    m_view->world = m_world;
    m_view->Reset();
    SetGameStateLinks(m_links.get());
    // The loading window shows the bar while the near models are placed.
    g_windowMgr.MakeWindow(WID_LOADINGWND);
    m_isMapLoaded = m_world->LoadMap();
    g_windowMgr.DeleteWindow(WID_LOADINGWND);
    g_actorPickNode.Build(1, RECT{0, 0, ModeScreenWidth(), ModeScreenHeight()});
    g_pathFinder.SetAttr(m_world->attr);
    g_Weather.ForgetEffect();
    g_Weather.ApplyForMap(worldName);
    PlacePlayer();
    if (m_isMapLoaded) {
        m_mousePointer = new CMousePointer;
        m_world->objects.push_back(m_mousePointer);
    }
}

void CGameMode::PlacePlayer() {
    if (m_world->player == nullptr) {
        return;
    }
    C3dVector& pos = m_world->player->m_pos;
    CellToWorld(m_startCellX, m_startCellY, &pos.x, &pos.z);
    pos.y = m_world->attr != nullptr ? m_world->attr->GetHeight(pos.x, pos.z) : 0.0f;
    m_view->at = m_view->destAt = pos;
    m_view->UpdateMatrices();
}

int CGameMode::Run() {
    while (m_loopCond != 0 && g_sysQuit == 0) {
        ApplyPendingState();
        OnUpdate();
        Sleep(1);
    }
    FadeOut(0);
    return 1;
}

int CGameMode::SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
    if (message == MM_GET_MAP_NAME) {
        if (a == 0) {
            return 0;
        }
        CopyWorldName(*reinterpret_cast<char(*)[40]>(a), m_worldName);
        return 1;
    }
    return CMode::SendMsg(message, a, b, c, d);
}

void CGameMode::OnUpdate() {
    BeginModeFrame();
    m_elapsedTicks = GetElapsedFrames();
    g_logicTicksDue = m_elapsedTicks;
    for (DWORD i = 0; i < m_elapsedTicks; ++i) {
        ProcessTick();
    }
    if (m_elapsedTicks == 0) {
        m_world->OnProcess();
        m_view->OnProcess();
    }
    if (m_loopCond != 0) {
        // At most one request for a player name and one for a name card per frame.
        if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance()) {
            names->Update();
        }
        m_nameCardHolder.Update();
    }
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
        sound->IsStreamDone();
    }
    g_Weather.UpdateLight();
    if (IsRenderFrame()) {
        // The objects drawn this frame fill the tree again.
        m_pickedEntry = nullptr;
        g_actorPickNode.Clear();
        m_view->Render();
        DrawBattleModeIcon();
        RenderModeFrame(*this);
        m_pickedEntry =
            g_actorPickNode.Pick(static_cast<float>(g_mouse.GetXPos()), static_cast<float>(g_mouse.GetYPos()));
    }
}

void CGameMode::ProcessTick() {
    ++m_ticksRun;
    m_world->OnProcess();
    if (C3dGround15* ground = GetGround()) {
        ground->UpdateWater();
    }
    m_view->OnProcess();
}

void CGameMode::OnExit() {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
        sound->StopAllSamples();
    }
    m_pickedEntry = nullptr;
    m_mousePointer = nullptr;
    if (m_world != nullptr) {
        m_world->OnExit();
        delete m_world;
        m_world = nullptr;
    }
    // The remembered weather effect went with the world's player.
    g_Weather.ForgetEffect();
    g_Weather.effectOwner = nullptr;
    if (m_view != nullptr) {
        m_view->OnExit();
        delete m_view;
        m_view = nullptr;
    }
    g_pathFinder.SetAttr(nullptr);
    g_actorPickNode.Clear();
    if (&GetGameStateLinks() == m_links.get()) {
        SetGameStateLinks(nullptr);
    }
}

CPlayer* CGameMode::GetPlayer() const { return m_world != nullptr ? m_world->player : nullptr; }

C3dGround15* CGameMode::GetGround() const { return m_world != nullptr ? m_world->ground : nullptr; }

void CGameMode::CellToWorld(int cellX, int cellY, float* x, float* z) const {
    *x = 0.0f;
    *z = 0.0f;
    if (m_world != nullptr) {
        m_world->CellToWorld(cellX, cellY, x, z);
    }
    const float half = static_cast<float>(CWorld::kAttrCellSize) * 0.5f;
    *x += half;
    *z += half;
}

std::string CGameMode::GetActorName(int id) {
    const auto key = static_cast<std::uint32_t>(id);
    return m_nameCardHolder.HasNameCard(key) ? m_nameCardHolder.GetName(key) : std::string();
}

void CGameMode::SetFollowTimers(int a, int b) {
    if (a != -1) {
        m_followTimers[0] = a;
    }
    if (b != -1) {
        m_followTimers[1] = b;
    }
}

void CGameMode::WorldToCell(float x, float z, int* cellX, int* cellY) const {
    const C3dAttr* attr = m_world != nullptr ? m_world->attr : nullptr;
    const int width = attr != nullptr ? attr->GetGridWidth() : 0;
    const int height = attr != nullptr ? attr->GetGridHeight() : 0;
    const float size = static_cast<float>(CWorld::kAttrCellSize);
    const float u = static_cast<float>(width / 2) + x / size;
    const float v = static_cast<float>(height / 2) + z / size;
    *cellX = static_cast<int>(static_cast<float>(std::floor(static_cast<double>(u))));
    *cellY = static_cast<int>(static_cast<float>(std::floor(static_cast<double>(v))));
}

void CGameMode::SetMapBounds(int a, int b, int c, int d) {
    m_mapBounds[0] = a;
    m_mapBounds[1] = b;
    m_mapBounds[2] = c;
    m_mapBounds[3] = d;
}
