/*
 * Runs the game on a map: Run repeats OnUpdate, which pumps window messages, dispatches packets,
 * steps the world by the logic ticks that have come due and then draws. ProcessTick advances the
 * simulation, while RenderFrame draws its state and works out what lies under the mouse. Requests
 * to the mode come in through SendMsg, which offers them to one family of handlers after another.
 * CWorldLinks lets the game state ask about the mode's world and player. The remaining methods are
 * helpers for weight, sounds, queued status raises and finding walkable cells.
 */
#include "modes/game/game_mode.h"

#include <cmath>
#include <cstring>

#include "actors/mouse_pointer.h"
#include "actors/player.h"
#include "actors/player_name_dictionary.h"
#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/sound_mgr.h"
#include "app/time_scheduler.h"
#include "app/wnd_proc.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "graphics/3d_device.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "locale/msg_str.h"
#include "modes/replay/replay_mgr.h"
#include "net/tes_connection.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/game_state_links.h"
#include "state/prohibition_log.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/3d_ground15.h"
#include "world/actor_pick_node.h"
#include "world/view.h"
#include "world/weather.h"
#include "world/world.h"

int g_cellMarkerSwitch = 0;
// The number of logic ticks the current frame runs, published before the world is stepped.
DWORD g_logicTicksDue = 0;
BYTE g_awayMessageSwitch = 0;

namespace {

// The status numbers of the six raise counters, in counter order.
constexpr std::uint16_t kStatRaiseNumbers[6] = {13, 14, 18, 16, 15, 17};
constexpr std::uint16_t kRaiseStatPacket = 0xBB;
constexpr DWORD kAccountNameRetry = 1000;
constexpr int kLoopSoundMaxDistance = 250;
constexpr int kLoopSoundMinDistance = 40;
constexpr int kOverweightPercent = 90;
constexpr int kOverweightMsg = 307;
constexpr DWORD kRefusalColor = 0xFF;

// The game state's questions about the world, answered from the mode's world.
class CWorldLinks : public CGameStateLinks {
public:
    // Keeps only a reference to the mode, which owns this object and detaches it from the game
    // state in its destructor.
    explicit CWorldLinks(CGameMode& mode) : m_mode(mode) {}

    CGameActor* FindActor(std::uint32_t id) override {
        const CWorld* world = m_mode.GetWorld();
        return world != nullptr ? world->FindActor(static_cast<int>(id)) : nullptr;
    }
    int GetDisplayJob(const CGameActor& actor) override { return actor.GetDisplayJob(); }
    // The id is written only when the result is true; without a player the caller's variable stays
    // as it was.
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
    void SendPlayerStatusEffectMsg(int message, std::intptr_t a, std::intptr_t b) override {
        CPlayer* player = m_mode.GetPlayer();
        // The message is dropped silently when there is no player or the player has no status
        // effect.
        CTesEffect* effect = player != nullptr ? player->GetStatusEffect() : nullptr;
        if (effect != nullptr) {
            effect->HandleMsg(nullptr, message, a, b, 0, 0);
        }
    }
    void SetChatText(const std::string& text) override { g_windowMgr.SetChatText(text); }
    // The guild-war flag (map types 8 and 18, map property 9) and the team flag (map type
    // 19, map property 19).
    int GetWorldValue76() override { return m_mode.GetWorld() != nullptr ? m_mode.GetWorld()->mapKindFlag2 : 0; }
    int GetWorldValue80() override { return m_mode.GetWorld() != nullptr ? m_mode.GetWorld()->mapKindFlag3 : 0; }
    // The speaker names of monster and pet talk come from the mode's name cards.
    std::string GetActorName(std::uint32_t id) override { return m_mode.GetActorName(static_cast<int>(id)); }
    // The vitals display: the basic information window and the mode's own gauges.
    bool HasBasicInfoWindow() override { return g_windowMgr.GetWindow(WID_BASICINFOWND) != nullptr; }
    void UpdateBasicInfoWindow() override {
        if (UIWindow* window = g_windowMgr.GetWindow(WID_BASICINFOWND)) {
            window->Invalidate();
            window->InvalidateAll();
        }
    }
    void RefreshVitalsBar() override { m_mode.RefreshOwnHpDisplays(); }

private:
    CGameMode& m_mode;
};

// Copies a received account name into a log entry's field: at most 31 bytes, never
// splitting a two-byte character of the service code page, terminated.
void StoreAccountName(char (&field)[SProhibitionLogEntry::kNameSize], const std::string& name) {
    // The length grows by whole characters: with 30 bytes taken, a two-byte character would reach
    // 32, so the copy stops at 30. A lead byte at the very end of the name has no partner and
    // counts as one byte.
    std::size_t length = 0;
    while (length < name.size()) {
        const auto byte = static_cast<BYTE>(name[length]);
        const std::size_t width = IsDBCSLeadByte(byte) != 0 && length + 1 < name.size() ? 2 : 1;
        if (length + width > sizeof(field) - 1) {
            break;
        }
        length += width;
    }
    std::memcpy(field, name.data(), length);
    // Clearing the whole rest terminates the name and also removes the tail of a longer one stored
    // before.
    std::memset(field + length, 0, sizeof(field) - length);
}

} // namespace

// Null when the current mode is not a game mode, so callers have to test the result.
CGameMode* GetCurGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The map is entered on the cell the map server gave.
CGameMode::CGameMode()
    : m_startCellX(g_gameState.m_startCellX), m_startCellY(g_gameState.m_startCellY),
      m_links(std::make_unique<CWorldLinks>(*this)) {
    InitStateIconLists();
}

CGameMode::~CGameMode() {
    // The links are taken down only if they are still this mode's own; otherwise another object's
    // links would be removed. Left in place, they would point to a destroyed object.
    if (&GetGameStateLinks() == m_links.get()) {
        SetGameStateLinks(nullptr);
    }
    // A mode left without OnExit (a failed start) still frees its map.
    delete m_world;
    delete m_view;
}

int CGameMode::Run() {
    // Either flag ends the loop, but only between frames: an update that has begun runs to its end
    // before the fade-out.
    while (m_isRunning != 0 && g_sysQuit == 0) {
        ApplyPendingState();
        OnUpdate();
        Sleep(1);
    }
    FadeOut(0);
    return 1;
}

void CGameMode::OnChangeState(int /*subState*/) {}

int CGameMode::SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
    // Numbers outside the game mode's range belong to the base class, which is passed 0 in place
    // of d.
    if (message < 1 || message > MM_LAST_MESSAGE) {
        return CMode::SendMsg(message, a, b, c, 0);
    }
    switch (message) {
    case MM_GET_WORLD_NAME:
        // The result is 32-bit and cannot carry the name's address: the caller hands a
        // 40-byte buffer in a.
        if (a == 0) {
            return 0;
        }
        // The cast takes the caller's word for the size, so a must point to a full 40 bytes.
        CopyWorldName(*reinterpret_cast<char(*)[40]>(a), m_worldName);
        return 1;
    case MM_QUIT:
    case MM_SCREENSHOT: return CMode::SendMsg(message, a, b, c, 0);
    default: {
        // Each family of requests brings its cases with it; a number no family takes answers 0.
        bool handled = false;
        // A family sets handled when it takes the number, and the later ones are then skipped. If
        // two families had a case for the same number, the earlier one in this chain would answer.
        int result = SendMoveAndViewMsg(message, a, b, c, handled);
        if (!handled) {
            result = SendItemMsg(message, a, b, handled);
        }
        if (!handled) {
            result = SendSkillMsg(message, a, b, c, d, handled);
        }
        if (!handled) {
            result = SendShopMsg(message, a, b, c, handled);
        }
        if (!handled) {
            result = SendDragMsg(message, a, b, handled);
        }
        if (!handled) {
            result = SendChatMsg(message, a, b, handled);
        }
        if (!handled) {
            result = SendStatusMsg(message, a, b, handled);
        }
        if (!handled) {
            result = SendPartyMsg(message, a, b, c, handled);
        }
        if (!handled) {
            result = SendGuildMsg(message, a, b, c, handled);
        }
        if (!handled) {
            result = SendCompanionMsg(message, a, b, c, handled);
        }
        if (!handled) {
            result = SendMailAdminMsg(message, a, b, c, handled);
        }
        if (!handled) {
            result = SendMenuMsg(message, a, handled);
        }
        if (!handled) {
            result = SendReplayMsg(message, handled);
        }
        // A result counts only if its family claimed the message.
        return handled ? result : 0;
    }
    }
}

void CGameMode::OnUpdate() {
    PumpMessages();
    DispatchPackets();
    if (CReplayMgr* replay = GetReplayMgr(); replay != nullptr && replay->Tick() == 0) {
        // The records stamped between this frame's pass and the end play now: a long last
        // frame does not lose the end of the replay.
        DispatchPackets();
        if (UIWindow* control = g_windowMgr.GetWindow(WID_REPLAYCONTROLWND)) {
            control->SendMsg(nullptr, 35, 0, 0, 0, 0);
        }
    }
    // Tested again because the messages and packets handled above may have ended the mode since
    // Run checked it.
    if (m_isRunning != 0) {
        UpdateWhileRunning();
    }
    // The flag is a one-time request: it is cleared before the surfaces are restored, and the
    // windows are then invalidated so that they are drawn anew.
    if (g_restoreSurfaces != 0) {
        g_restoreSurfaces = 0;
        g_3dDevice.RestoreSurfaces();
        g_windowMgr.InvalidateAll();
    }
    g_Weather.UpdateLight();
    // A full-screen game in the background stops here, so drawing, the screenshot and the pending
    // status raises wait until it is active again. In a window, the frame goes on even when
    // inactive.
    if (!IsAppActive() && g_3dDevice.IsFullScreen()) {
        return;
    }
    if (IsRenderFrame()) {
        RenderFrame();
    }
    // Comes after RenderFrame, so that a frame drawn in this pass is finished first.
    TakeScreenShot();
    SendPendingStatRaises();
}

void CGameMode::UpdateWhileRunning() {
    if (CTimeScheduler* scheduler = CTimeScheduler::GetInstance()) {
        scheduler->Tick();
    }
    // At most one request for a player name and one for a name card per frame.
    if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance()) {
        names->Update();
    }
    m_nameCardHolder.Update();
    ProcessMouseInput();
    FollowStep();
    PlayLoopSounds();
    ResumeMapMusic();
    // This is still the previous frame's count, as the new one is stored further down. The
    // periodic work therefore runs only after a frame in which at least one tick came due.
    if (m_prevTicks >= 1) {
        SendKeepAlive(false);
        UpdateAccountNames();
        const DWORD now = timeGetTime();
        // The signed difference stays right when the 32-bit millisecond clock wraps: with a purge
        // time of 0xFFFFFFF0 and a clock of 5 it is 21, so the purge is due.
        if (static_cast<std::int32_t>(now - m_nextPurgeTime) > 0) {
            m_nextPurgeTime = now + kSpritePurgeInterval;
            if (g_renderer != nullptr) {
                g_renderer->EvictSpriteCache();
            }
        }
    }
    m_elapsedTicks = GetElapsedFrames();
    m_prevTicks = m_elapsedTicks;
    g_logicTicksDue = m_elapsedTicks;
    // The mouse is read a second time, once the ticks are counted and before the world steps.
    ProcessMouseInput();
    // The simulation catches up here: if three ticks came due, the world is stepped three times
    // but drawn at most once.
    for (DWORD i = 0; i < m_elapsedTicks; ++i) {
        ProcessTick();
    }
    // With no tick due, the world and the view are still processed once, but particles, water and
    // the tick counter stand still.
    if (m_elapsedTicks == 0) {
        m_world->OnProcess();
        m_view->OnProcess();
    }
}

// One logic step. The world and the view must exist, while the particle manager and the ground may
// be missing. The view comes last, after the world has reached its new state.
void CGameMode::ProcessTick() {
    ++m_ticksRun;
    if (CEffectMgr* particles = CEffectMgr::GetInstance()) {
        particles->ProcessEffects();
    }
    m_world->OnProcess();
    if (C3dGround15* ground = GetGround()) {
        ground->UpdateWater();
    }
    m_view->OnProcess();
}

void CGameMode::RenderFrame() {
    if (g_renderer != nullptr) {
        g_renderer->ClearToBackground();
    }
    // The objects drawn this frame fill the pick tree again.
    m_pickedEntry = nullptr;
    // The picked entry came from this tree, so it is dropped before the tree is emptied and looked
    // up again at the end of the frame.
    g_actorPickNode.Clear();
    m_view->Render();
    DrawMinimap();
    UpdateIllustration();
    DrawBattleModeIcon();
    g_windowMgr.EndFrame();
    g_windowMgr.RenderWindows();
    // A ranking map, or a map whose property 17 turns the ranking on.
    if (m_world->mapKindFlag1 != 0 || g_gameState.m_mapFlag17 != 0) {
        DrawRankCounters();
        DrawTimeAttack();
    }
    if (g_countdownOn != 0) {
        DrawCountdown(g_countdownValue, g_countdownKind);
    }
    DrawHeldItem();
    DrawCursor();
    DrawAimedSkillLevel();
    FadeIn();
    // When DrawFrame reports failure, the overlays are left out and nothing is presented for this
    // frame.
    if (g_renderer != nullptr && g_renderer->DrawFrame()) {
        g_renderer->DrawOverlays();
        g_renderer->Present(true);
    }
    ExpireBalloonText();
    // Picked only now, when the tree holds this frame's objects; the entry serves until the next
    // drawn frame clears it.
    m_pickedEntry = g_actorPickNode.Pick(static_cast<float>(g_mouse.GetXPos()), static_cast<float>(g_mouse.GetYPos()));
}

void CGameMode::PlayLoopSounds() {
    const DWORD now = timeGetTime();
    for (SLoopSound& sound : m_loopSounds) {
        // A signed difference again, so that a due time beyond the clock's wrap still compares
        // correctly.
        if (static_cast<std::int32_t>(now - sound.nextTime) < 0) {
            continue;
        }
        // Counted from now and not from the missed time, so a long pause brings one play instead
        // of a burst. As it is set before the actor is looked up, a sound whose actor is absent
        // waits a full interval before the next try.
        sound.nextTime = now + sound.interval;
        // Actor 0 stands for no actor: the sound plays at offset zero, without a position of its
        // own.
        if (sound.actorId == 0) {
            CSoundMgr::PlayWave(sound.waveName.c_str(), 0.0f, 0.0f, 0.0f, kLoopSoundMaxDistance, kLoopSoundMinDistance,
                                1.0f);
            continue;
        }
        const CGameActor* actor = m_world->FindActor(static_cast<int>(sound.actorId));
        const CPlayer* player = GetPlayer();
        if (actor == nullptr || player == nullptr) {
            continue;
        }
        // The position is relative to the player, and the height difference is left out.
        CSoundMgr::PlayWave(sound.waveName.c_str(), actor->m_pos.x - player->m_pos.x, 0.0f,
                            actor->m_pos.z - player->m_pos.z, kLoopSoundMaxDistance, kLoopSoundMinDistance, 1.0f);
    }
}

void CGameMode::ResumeMapMusic() {
    // Polled in each running frame, so the map's music starts again soon after the stream has
    // ended.
    if (CSoundMgr::IsStreamDone()) {
        CSoundMgr::PlayBGM(g_gameState.GetMapBgm(m_worldName).c_str(), 1);
    }
}

void CGameMode::UpdateAccountNames() {
    const DWORD now = timeGetTime();
    for (auto& [actorId, time] : g_gameState.m_accountNameRequests) {
        // The unsigned difference survives the clock's wrap. Requests are not removed here, so one
        // that stays in the list is sent again whenever more than 1000 ms have passed.
        if (now - time > kAccountNameRetry) {
            SendMsg(MM_REQ_CHAR_NAME, actorId, 0, 0, 0);
            time = now;
        }
    }
    // Each log entry takes the name received for its actor id. An entry without a match keeps what
    // it has, and if an id occurs twice among the names, the later one remains.
    for (SProhibitionLogEntry& entry : g_gameState.m_prohibitionLog) {
        for (const auto& [actorId, name] : g_gameState.m_receivedAccountNames) {
            if (actorId == entry.actorId) {
                StoreAccountName(entry.accountName, name);
            }
        }
    }
}

void CGameMode::SendPendingStatRaises() {
    // Raises are kept, not lost, while input is locked: the counters stay as they are and are sent
    // once the lock is gone.
    if (m_inputLocked != 0) {
        return;
    }
    for (int i = 0; i < 6; ++i) {
        // Each counter sends at most one packet per call, so five queued raises of one status take
        // five calls.
        if (m_pendingStatRaise[i] == 0) {
            continue;
        }
        // Both numbers go low byte first: the packet number 0xBB as BB 00, then status 13 as 0D
        // 00, and last the amount 1. The size passed to Send comes from the packet table and must
        // not exceed these five bytes.
        BYTE packet[5] = {};
        packet[0] = static_cast<BYTE>(kRaiseStatPacket & 0xFF);
        packet[1] = static_cast<BYTE>(kRaiseStatPacket >> 8);
        packet[2] = static_cast<BYTE>(kStatRaiseNumbers[i] & 0xFF);
        packet[3] = static_cast<BYTE>(kStatRaiseNumbers[i] >> 8);
        packet[4] = 1;
        GetConnection().Send(CConnection::GetPacketSize(kRaiseStatPacket), packet);
        --m_pendingStatRaise[i];
    }
}

// More than a query: when it answers true, it has also opened the chat and added the refusal line,
// so calling it twice prints the line twice.
bool CGameMode::IsOverweight() {
    // At least 1, so that a maximum weight of 0 does not lead to a division by zero.
    const int maximum = std::max(g_gameState.m_maxWeight, 1);
    // Whole percent, rounded down: 899 of 1000 gives 89 and passes, 900 gives 90 and is refused.
    if (g_gameState.m_weight * 100 / maximum < kOverweightPercent) {
        return false;
    }
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kOverweightMsg)), kRefusalColor, 0,
                        0);
    return true;
}

bool CGameMode::AddPendingId(std::uint32_t id) {
    // A full list refuses the id and stays unchanged. An id that is already listed is added a
    // second time.
    if (m_pendingIds.size() >= kMaxPendingIds) {
        return false;
    }
    m_pendingIds.push_back(id);
    return true;
}

void CGameMode::EraseBlinkMark(int id) { m_blinkMarks.erase(id); }

void CGameMode::CloseAutoChatLog() {
    if (g_gameState.m_autoChatSave != 0 && g_gameState.IsListedAccountKind7(7)) {
        g_windowMgr.SendMsg(UIMGR_SAVECHATLOG, 0, 0, 0, 0);
    }
}

int CGameMode::AngleToDirection(float angle) {
    const int degrees = static_cast<int>(angle);
    // Sectors begin at multiples of 45 degrees: 44 gives 224 / 45 = 4, 45 gives 5, and 180 gives
    // 8, which wraps to 0. The angle must lie above -225, or the result turns negative.
    return ((degrees + 180) / 45) % 8;
}

namespace {

// The searches below take the first walkable neighbour, so this order decides between several: x +
// 1 first, then x - 1, then the same column.
constexpr int kNeighbours[8][2] = {{1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};

bool IsWalkableType(int type) { return type != 1 && type != 5; }

int Step(int from, int to) { return to > from ? 1 : (to < from ? -1 : 0); }

} // namespace

// Takes the start cell in x and y and leaves the chosen cell there. The first try is one step
// towards the target: from (10, 10) to (14, 7) that is (11, 9).
void CGameMode::StepAwayFromBlockedCell(int targetX, int targetY, int* x, int* y) const {
    const int startX = *x;
    const int startY = *y;
    *x = startX + Step(startX, targetX);
    *y = startY + Step(startY, targetY);
    if (IsWalkableType(GetCellType(*x, *y))) {
        return;
    }
    // The neighbours are those of the start cell, not of the blocked one. If none is walkable, the
    // last one tried, one below the start in y, stays in x and y, so the result is not sure to be
    // walkable.
    for (const auto& offset : kNeighbours) {
        *x = startX + offset[0];
        *y = startY + offset[1];
        if (IsWalkableType(GetCellType(*x, *y))) {
            return;
        }
    }
}

void CGameMode::StepAlongLine(float fromX, float fromZ, float toX, float toZ, int* cellX, int* cellY, int steps) const {
    const float dx = toX - fromX;
    const float dz = toZ - fromZ;
    const float length = std::sqrt(dx * dx + dz * dz);
    // Five world units per step: two steps from (0, 0) towards (30, 40) go 10 of the 50 units and
    // end at (6, 8). The way is not cut off at the target, so too many steps lead past it.
    const float along = static_cast<float>(steps * 5);
    float x = fromX;
    float z = fromZ;
    // With both points equal there is no direction and the division would be by zero, so the start
    // point itself is used.
    if (length > 0.0f) {
        x += dx / length * along;
        z += dz / length * along;
    }
    WorldToCell(x, z, cellX, cellY);
    if (IsWalkableType(GetCellType(*cellX, *cellY))) {
        return;
    }
    const int startX = *cellX;
    const int startY = *cellY;
    // Here the search goes round the cell that was reached, and again the last neighbour tried
    // remains if all eight are blocked.
    for (const auto& offset : kNeighbours) {
        *cellX = startX + offset[0];
        *cellY = startY + offset[1];
        if (IsWalkableType(GetCellType(*cellX, *cellY))) {
            return;
        }
    }
}

// Null until a world exists, and also while the world has no player.
CPlayer* CGameMode::GetPlayer() const { return m_world != nullptr ? m_world->player : nullptr; }

C3dGround15* CGameMode::GetGround() const { return m_world != nullptr ? m_world->ground : nullptr; }

std::string CGameMode::GetActorName(int id) {
    const auto key = static_cast<std::uint32_t>(id);
    // An actor without a name card yields an empty string.
    return m_nameCardHolder.HasNameCard(key) ? m_nameCardHolder.GetName(key) : std::string();
}

void CGameMode::SetFollowTimers(int a, int b) {
    // The value -1 leaves a timer as it is, so one can be set without knowing the other.
    if (a != -1) {
        m_followTimers[0] = a;
    }
    if (b != -1) {
        m_followTimers[1] = b;
    }
}

void CGameMode::SetMapBounds(int a, int b, int c, int d) {
    m_mapBounds[0] = a;
    m_mapBounds[1] = b;
    m_mapBounds[2] = c;
    m_mapBounds[3] = d;
}
