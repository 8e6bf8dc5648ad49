// Entering and leaving a map: the world and the camera are made and freed here, the
// mode's per-map state is reset on every arrival, and the map's environment (clear
// colour, sky effects, fog) and the saves that belong to play in the world.
#include <cstring>
#include <list>
#include <string>

#include "actors/player.h"
#include "actors/player_name_dictionary.h"
#include "app/frame_timer.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/setup_settings.h"
#include "app/shell_info.h"
#include "app/sound_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "foundation/res_mgr.h"
#include "gamedata/guild_info_store.h"
#include "gamedata/tip_of_the_day.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/camera_settings.h"
#include "modes/connection_progress.h"
#include "modes/game/game_mode.h"
#include "modes/game/map_tables.h"
#include "modes/replay/replay_mgr.h"
#include "modes/replay/replay_snapshot.h"
#include "net/tes_connection.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/game_state_links.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"
#include "world/3d_ground.h"
#include "world/actor_pick_node.h"
#include "world/path_finder.h"
#include "world/view.h"
#include "world/weather.h"
#include "world/world.h"

int g_tipOfTheDayOffered = 0;

namespace {

// 유저인터페이스\map\ : the minimap pictures.
constexpr const char* kMinimapFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\map\\";
constexpr const char* kNameBalloonKey = "\\NameBaloon\\";
constexpr const char* kNameBalloonValue = "POS";
constexpr DWORD kOpaqueBlack = 0xFF000000;
constexpr std::uint16_t kCashShopListPacket = 0x8C9;
constexpr std::uint16_t kMapLoadedPacket = 0x7D;
constexpr DWORD kEarlierGuardMs = 2000;
constexpr int kMinimapResetMsg = 475;
constexpr int kReplayEndMsg = 35;
constexpr int kReplayRecStartMsg = 123;
constexpr int kWelcomeMsg = 22;
constexpr DWORD kWelcomeColor = 0xFFE6E6;
constexpr DWORD kAutoSaveColor = 0xFFFF;
constexpr DWORD kSaveFailedColor = 0xFF;
constexpr int kHelpCommand = 14;
constexpr int kBlockNameCommand = 18;
// The replay header's option flag that tells whether the chat window was shown.
constexpr int kChatShownOption = 6;
constexpr const char* kAutoSaveLine = "Now Auto chat Save System is ENABLED.";
constexpr const char* kNoCashCallWorld = "new_event.rsw";

// The tip of the day greets the first map a run enters, outside replays, while the
// player keeps its show-at-start-up box ticked.
void OfferTipOfTheDay() {
    if (g_isReplayPlayback != 0 || g_tipOfTheDayOffered != 0) {
        return;
    }
    g_tipOfTheDayOffered = 1;
    if (g_setup.showTipsAtStartup == 0) {
        return;
    }
    // The count loads the tips on first use.
    if (g_tipOfTheDay.GetCount() > 0) {
        g_windowMgr.MakeWindow(WID_TIPOFTHEDAYWND);
    }
}

std::string NameBalloonKeyName() {
    return std::string(ShellRegistryRoot()) + kNameBalloonKey + g_gameState.m_serverName;
}

// The snapshot chunks a playback restores at map entry, in order: the game state's, the
// game mode's, the route guide's and the window manager's. Each goes to the reader of its
// owner; a chunk without an owner is left in the file.
void ReadSnapshotChunks(CReplayMgr& replay) {
    static const int kOrder[] = {6, 4, 8, 9, 7, 10, 11, 12, 13, 21, 14, 15, 16, 22, 23, 19, 18, 20};
    for (const int id : kOrder) {
        const SReplayChunkOwner* owner = FindReplayChunkOwner(id);
        if (owner != nullptr && owner->read) {
            owner->read(replay.ReadChunk(id));
        }
    }
}

// The replay windows of the new map: the playback control, or the recording control back
// where it stood; a replay that ran across the map change goes on.
void ResumeReplayAtMapEntry(CReplayMgr* replay) {
    if (replay == nullptr) {
        return;
    }
    if (g_isReplayPlayback != 0) {
        UIWindow* control = g_windowMgr.MakeWindow(WID_REPLAYCONTROLWND);
        if (replay->GetState() == REPLAY_PLAY_MAPCHANGE) {
            if (control != nullptr) {
                control->SendMsg(nullptr, kReplayEndMsg, 0, 0, 0, 0);
            }
            replay->SetState(REPLAY_PLAY);
        }
    } else if (replay->GetState() == REPLAY_REC_MAPCHANGE) {
        replay->SetState(REPLAY_REC);
        if (UIWindow* control = g_windowMgr.MakeWindow(WID_REPLAYRECCONTROLWND)) {
            control->Move(replay->m_recWndX, replay->m_recWndY);
            control->SendMsg(nullptr, kReplayRecStartMsg, 0, 0, 0, 0);
        }
    } else if (replay->GetState() == REPLAY_PLAY_MAPCHANGE) {
        replay->SetState(REPLAY_PLAY);
    }
}

} // namespace

void CGameMode::OnInit(const char* worldName) {
    CReplayMgr* replay = GetReplayMgr();
    const std::string playerName = g_gameState.GetPlayerName();
    m_nameCardHolder.SetName(static_cast<std::uint32_t>(g_gameState.m_accountId), playerName);
    if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance()) {
        names->Insert(static_cast<std::uint32_t>(g_gameState.m_charId), playerName);
    }
    m_bossX = -1;
    m_bossY = -1;
    m_bossMarkShown = 0;
    m_copyNameOn = 0;
    if (replay != nullptr && replay->GetState() == REPLAY_PLAY_STOP) {
        // The player's statuses come back before the world is made.
        ReadStatusSnapshot(replay->ReadChunk(17));
    }
    m_pickedEntry = nullptr;
    g_IgnoreOccluders = 0;
    m_world = new CWorld;
    m_world->gameMode = this;
    m_view = new CView;
    m_view->world = m_world;
    SetGameStateLinks(m_links.get());
    CopyWorldName(m_worldName, worldName);
    const std::size_t nameLength = std::strlen(m_worldName);
    m_minimapImage =
        std::string(kMinimapFolder) + std::string(m_worldName, nameLength > 4 ? nameLength - 4 : 0) + ".bmp";
    if (g_renderer != nullptr) {
        g_renderer->SetBackgroundColor(kOpaqueBlack);
    }
    // The player's body overrides of the last map go; its statuses bring them back.
    g_gameState.ResetPlayerSpriteJobs(true, true, true);
    g_gameState.m_weight = 0;
    g_gameState.RefreshEquipWnd();
    g_gameState.m_maxWeight = 0;
    g_gameState.RefreshEquipWnd();
    g_windowMgr.SetCenterImage(nullptr);
    g_windowMgr.DeleteAllWindowsKeepChat();
    g_windowMgr.HideChatWindow();
    const bool seeking = replay != nullptr && replay->IsSeeking();
    if (!seeking) {
        g_windowMgr.MakeWindow(WID_LOADINGWND);
    }
    g_windowMgr.SendMsg(UIMGR_LOADINGMSG, 0, 0, 0, 0);
    g_windowMgr.EndFrame();
    g_windowMgr.RenderWindows();
    if (g_renderer != nullptr && g_renderer->DrawFrame()) {
        g_renderer->Present(true);
    }
    m_view->Reset();
    m_isMapLoaded = m_world->LoadMap();
    g_windowMgr.DeleteWindow(WID_LOADINGWND);
    PlacePlayer();
    m_showGrid = 0;
    InitCamera();
    // A map that did not load keeps an empty world.
    if (m_isMapLoaded) {
        MakeMousePointer();
    }
    // The map's music, started only while the music is on; kept for switching it on later.
    CSoundMgr::SetMapBGM(g_gameState.GetMapBgm(m_worldName).c_str());
    g_LightmapOn = 1;
    g_Weather.useWeatherLight = 1;
    if (g_renderer != nullptr) {
        g_renderer->SetBackgroundColor(GetMapClearColor(m_worldName));
    }
    ApplyMapFog(g_gameState.m_isFogOn);
    if (replay != nullptr) {
        replay->ResetCounters();
    }
    g_gameState.ReturnPendingItems();
    g_gameState.ClearPendingItems();
    ResetForMap();
    // Whisper blocking is asked for again on every map.
    for (const std::string& name : std::list<std::string>(g_gameState.m_excludedNames)) {
        const std::string args[3] = {name, std::string(), std::string()};
        ProcessChatCommand(kBlockNameCommand, args);
    }
    ResetFrameTimer();
    m_continuousAttack = 0;
    m_timerShownTime = 0;
    m_chatStrikeCount = 0;
    for (DWORD& time : m_headshakeTimes) {
        time = 0;
    }
    if (g_gameState.m_autoChatSave != 0 && g_gameState.IsListedAccountKind7(7)) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(kAutoSaveLine), kAutoSaveColor, 0, 0);
    }
    g_windowMgr.MakeWindow(WID_GUILDWND);
    g_windowMgr.DeleteWindow(WID_GUILDWND);
    bool cashShopEmpty = true;
    for (int tab = 0; tab < CGameState::kCashShopTabCount; ++tab) {
        cashShopEmpty = cashShopEmpty && g_gameState.GetCashShopTabCount(tab) == 0;
    }
    if (cashShopEmpty) {
        BYTE packet[2] = {static_cast<BYTE>(kCashShopListPacket & 0xFF), static_cast<BYTE>(kCashShopListPacket >> 8)};
        GetConnection().Send(CConnection::GetPacketSize(kCashShopListPacket), packet);
    }
    if (replay != nullptr && replay->GetState() == REPLAY_PLAY_STOP) {
        replay->m_speed = 1.0f;
        ReadSnapshotChunks(*replay);
        replay->Rewind();
        m_replayPauseTime = 0;
        g_windowMgr.SetWindowShow(WID_NEWCHATWND, replay->m_header.options[kChatShownOption] != 0 ? 1 : 0);
    }
    SendMsg(MM_REQ_GUILD_INFO, 0, 0, 0, 0);
    // The map server's extended acceptance is used up by this entry.
    SConnectionProgress& accepted = g_connectionProgress[kMapAcceptedProgress];
    if (accepted.state == 1) {
        accepted = SConnectionProgress{0, 0};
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

void CGameMode::ResetForMap() {
    HideBalloonText();
    m_nameCardHolder.Clear();
    m_actorCells.clear();
    m_pendingIds.clear();
    m_menuCommands.clear();
    m_minimapDotsA.clear();
    m_blinkMarks.clear();
    m_npcQuestIcons.clear();
    if (UIWindow* minimap = g_windowMgr.GetWindow(WID_MINIMAPWND)) {
        minimap->SendMsg(nullptr, kMinimapResetMsg, 0, 0, 0, 0);
    }
    // No window of the last map stays docked to another.
    g_snapMgr.RemoveAll();
    g_windowMgr.DeleteAllWindowsKeepChat();
    g_windowMgr.SetCenterImage(nullptr);
    OpenMapWindows();
    m_fadeInPending = 1;
    g_actorPickNode.Build(1, RECT{0, 0, ModeScreenWidth(), ModeScreenHeight()});
    g_pathFinder.SetAttr(m_world != nullptr ? m_world->attr : nullptr);
    g_naviMgr.UseWorldAttr();
    ResetPerMapState();
    m_nameBalloonStyle = 0;
    LoadNameBalloonStyle();
    g_mouse.ResetButtons();
    if (m_view != nullptr) {
        CSoundMgr::SetListenerAngle(180.0f - m_view->longitude);
    }
    SendMsg(MM_MAKE_PLAYER_GAUGE, 0, 0, 0, 0);
    if (g_gameState.m_isFirstMapAfterLogin != 0) {
        g_gameState.m_isFirstMapAfterLogin = 0;
        g_guildInfoStore.Reset();
        if (ShellServiceType() == 0) {
            SendMsg(MM_CHAT_LINE, kHelpCommand, 0, 0, 0);
            SendMsg(MM_REQ_FIRST_INFO, 0, 0, 0, 0);
        }
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kWelcomeMsg)), kWelcomeColor, 0,
                            0);
    }
    // Every map starts without stat bonuses, with the vitals stored anew and without the item
    // lists of the last map: a storage or shop left open there would otherwise add its next
    // list to the old one.
    g_gameState.ClearStatBonuses();
    g_gameState.ReshuffleVitals();
    g_gameState.ClearStorage();
    g_gameState.ClearShopLists();
    g_gameState.ClearMyVendingList();
    g_gameState.ClearCartMirrorList();
    g_gameState.ClearMyShopList();
    OfferTipOfTheDay();
    BYTE packet[2] = {static_cast<BYTE>(kMapLoadedPacket & 0xFF), static_cast<BYTE>(kMapLoadedPacket >> 8)};
    GetConnection().Send(CConnection::GetPacketSize(kMapLoadedPacket), packet);
    SendKeepAlive(true);
    g_Weather.ForgetEffect();
    g_Weather.ApplyForMap(m_worldName);
    ApplyMapSky();
    // The companions' pending commands were given on the last map.
    g_gameState.ClearVitalsA();
    g_gameState.ClearVitalsB();
    s_statusVisualsRestored = 0;
    ResumeReplayAtMapEntry(GetReplayMgr());
    // The route guide follows the player onto the map, a warp within the same map included.
    g_naviMgr.OnMapEnter();
}

void CGameMode::OpenMapWindows() {
    g_windowMgr.MakeWindow(WID_BASICINFOWND);
    g_windowMgr.MakeWindow(WID_QUESTDISPLAY);
    char world[40] = {};
    SendMsg(MM_GET_WORLD_NAME, reinterpret_cast<std::intptr_t>(world), 0, 0, 0);
    if (std::strcmp(world, kNoCashCallWorld) != 0) {
        g_windowMgr.MakeWindow(WID_NCASHCALLWND);
    }
    if (g_gameState.m_isMemorialDunWndOpen != 0) {
        g_windowMgr.MakeWindow(WID_MEMORIALDUNWND);
    }
    if (g_isReplayPlayback == 0) {
        g_windowMgr.MakeWindow(WID_QUIKSLOTWND);
    }
    // The standing recruitment and an open store search come back on the new map.
    if (g_gameState.m_partyBooking.m_recruitWindowOpen != 0) {
        g_windowMgr.MakeWindow(WID_SEEKPARTYWND);
    }
    if (g_gameState.m_isStoreSearchOpen != 0) {
        g_windowMgr.MakeWindow(WID_SERACHSTOREINFOWND);
    }
}

void CGameMode::ResetPerMapState() {
    const DWORD now = timeGetTime();
    m_isRunning = 1;
    m_cursorOffsetX = 0.0f;
    m_cursorOffsetY = 0.0f;
    m_lastWalkRequestTime = 0;
    m_prevMouseX = m_rightPressX = g_mouse.GetXPos();
    m_prevMouseY = m_rightPressY = g_mouse.GetYPos();
    m_walkHoldFlag = 0;
    m_clickBlocked = 0;
    m_inputLocked = 0;
    ClearDrag();
    m_attackTargetId = 0;
    m_clickTargetId = 0;
    m_pickupTargetId = 0;
    m_canClickWalk = 1;
    m_illustKind = -1;
    m_illustName.clear();
    m_skillTargetKind = 0;
    m_skillTargetSkillId = 0;
    m_balloonActorId = 0;
    m_joinRoomPending = 0;
    m_exchangeAddPending = 0;
    m_emotionPending = 0;
    m_useItemPending = 0;
    m_dropItemPending = 0;
    m_statusRequestPending = 0;
    m_lastEquipTime = now - kEarlierGuardMs;
    m_lastTakeOffTime = now - kEarlierGuardMs;
    m_lastEmotionTime = now;
    m_lastJoinRoomTime = now;
    m_lastShopOpenTime = now;
    m_emblemRequestTime = now;
    m_windowRefreshTime = now;
    m_nextPurgeTime = now;
    m_hoveredStatusId = -1;
    m_statusInfoBalloon = nullptr;
    // The map entry deleted every window but the chat: the mode's own window pointers go
    // with them.
    m_playerGauge = nullptr;
    m_hoverBalloon = nullptr;
    m_targetBalloon = nullptr;
    m_aimNameBalloon = nullptr;
    m_aimHintBalloon = nullptr;
    m_timedWindowA = nullptr;
    m_timedWindowB = nullptr;
    m_timedWindowATime = 0;
    m_timedWindowBTime = 0;
    m_achBalloon = nullptr;
    m_achBalloonTime = 0;
    m_itemMoveReady = 1;
    for (BYTE& raise : m_pendingStatRaise) {
        raise = 0;
    }
}

void CGameMode::ApplyMapSky() {
    const SMapSkyPlan plan = GetMapSkyPlan(m_worldName, g_gameState.m_isEffectOn != 0, ShellServiceType());
    if (plan.snow == SMapSkyPlan::SNOW_START) {
        g_Weather.StartSnow();
    } else if (plan.snow == SMapSkyPlan::SNOW_STOP) {
        g_Weather.StopEffect();
    }
    for (int kind : plan.kinds) {
        g_Weather.StartMapEffect(kind);
    }
    if (plan.fireworks) {
        g_Weather.StartFireworks();
    }
}

void CGameMode::LoadNameBalloonStyle() {
    const std::string keyName = NameBalloonKeyName();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return;
    }
    RegCloseKey(key);
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return;
    }
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    if (RegQueryValueExA(key, kNameBalloonValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        size == sizeof(value)) {
        m_nameBalloonStyle = static_cast<int>(value);
    }
    RegCloseKey(key);
    if (m_nameBalloonStyle != 0 && m_nameBalloonStyle != 1) {
        m_nameBalloonStyle = 0;
    }
}

bool CGameMode::SaveNameBalloonStyle() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, NameBalloonKeyName().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const DWORD value = static_cast<DWORD>(m_nameBalloonStyle);
    const bool saved = RegSetValueExA(key, kNameBalloonValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                      sizeof(value)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return saved;
}

void CGameMode::ApplyMapFog(int enabled) {
    if (g_renderer == nullptr) {
        return;
    }
    if (enabled == 0) {
        g_renderer->SetFog(0);
        return;
    }
    bool found = false;
    const std::vector<std::string> fields =
        g_gameState.FindFogParameter(GetNormalizedMapName(m_worldName).c_str(), found);
    if (!found || fields.size() < 4) {
        g_renderer->SetFog(0);
        return;
    }
    g_fogParams.start = static_cast<float>(std::atof(fields[0].c_str()));
    g_fogParams.end = static_cast<float>(std::atof(fields[1].c_str()));
    g_fogParams.color = ParseFogColor(fields[2].c_str());
    g_fogParams.density = static_cast<float>(std::atof(fields[3].c_str()));
    g_renderer->SetFog(1);
}

void CGameMode::ForgetWindow(const UIWindow* window) {
    CMode::ForgetWindow(window);
    if (window == nullptr) {
        return;
    }
    // The mode's own balloons and overlays, made and deleted by the mode; a delete-all of
    // the window manager can take them first.
    auto forget = [window](auto*& pointer) {
        if (static_cast<const UIWindow*>(pointer) == window) {
            pointer = nullptr;
        }
    };
    forget(m_hoverBalloon);
    forget(m_targetBalloon);
    forget(m_timedWindowA);
    forget(m_playerGauge);
    forget(m_aimNameBalloon);
    forget(m_aimHintBalloon);
    forget(m_timedWindowB);
    forget(m_achBalloon);
    forget(m_statusInfoBalloon);
}

void CGameMode::OnExit() {
    StopReplayRecording();
    CSoundMgr::StopAllSamples();
    m_pickedEntry = nullptr;
    m_mousePointer = nullptr;
    // The guide keeps its route for the next map but nothing of this world.
    g_naviMgr.ForgetWorld();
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
    g_actorPickNode.Clear();
    g_pathFinder.SetAttr(nullptr);
    CResMgr& resources = CResMgr::GetInstance();
    resources.UnloadType("rsm");
    resources.UnloadType("rsw");
    resources.UnloadType("gat");
    resources.UnloadUnused();
    g_TexMgr.UnloadUnused();
    if (g_renderer != nullptr) {
        g_renderer->ClearLists();
        g_renderer->ReleaseSpriteCache();
    }
    std::string failed;
    g_windowMgr.SaveShortCutInfo();
    g_windowMgr.SaveSkillUseLevelInfo();
    if (!SaveNameBalloonStyle()) {
        failed += " NameBaloon";
    }
    if (m_isOutdoorView != 0) {
        g_outdoorViewLatitude = g_viewLatitude;
        g_outdoorViewDistance = g_viewDistance;
    } else {
        g_indoorViewLatitude = g_viewLatitude;
        g_indoorViewDistance = g_viewDistance;
    }
    if (g_gameState.m_autoChatSave != 0) {
        CloseAutoChatLog();
    }
    if (CEffectMgr* particles = CEffectMgr::GetInstance()) {
        particles->RemoveAllEffects();
    }
    if (!g_gameState.SaveMiniPartyInfo()) {
        failed += " MiniPartyInfo";
    }
    if (!failed.empty()) {
        // Reported once, in the chat window that outlives the map.
        const std::string line = "Settings were not saved:" + failed;
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kSaveFailedColor, 0, 0);
    }
    if (&GetGameStateLinks() == m_links.get()) {
        SetGameStateLinks(nullptr);
    }
}
