// The game mode: the frame loop of the world with its fixed-rate logic ticks. It owns the
// world and the camera while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor_name_card_holder.h"
#include "app/mode.h"
#include "modes/game/actor_cell_table.h"
#include "modes/game/drag_record.h"
#include "modes/game/status_change_rules.h"

class C3dGround15;
class CAbleToMakeEffect;
class CRenderObject;
class CArrowEffect;
class CCorpse;
class CGameActor;
class CGameObject;
struct SItemRecord;
class CGrannyCorpse3d;
class CMsgEffect;
class C3dVector;
class CMousePointer;
class CGameStateLinks;
class CPlayer;
class CView;
class CWorld;
class CPacketReader;
class UITransBalloonText;
class UIAchBalloonText;
class UINormalMB;
struct SQuestHuntEntry;
class UIWindow;
struct PickingInfo;

// Game-wide switches: the cell marker under the mouse (0 or 1) and the away message that
// a chat command toggles with the auto message window.
extern int g_cellMarkerSwitch;
// Set once the first map of the run has offered the tip of the day.
extern int g_tipOfTheDayOffered;
extern BYTE g_awayMessageSwitch;

// Game-mode requests the world sends.
enum {
    MM_GET_WORLD_NAME = 9, // a: a buffer of 40 bytes that takes the current map's file name
    MM_GET_MAP_NAME = MM_GET_WORLD_NAME,
    MM_SET_ACTOR_CELL = 12,       // a: actor id, b, c: cell
    MM_ERASE_ACTOR_CELL = 13,     // a: actor id
    MM_EMOTION_REQUEST_DONE = 33, // the emotion request may be sent again
    MM_PET_EMOTION = 148,         // a: the own pet's talk or emotion number, -1 for none
    MM_PET_ACT = MM_PET_EMOTION,
    MM_REMOVE_MEMBER_MARK = 64,   // a: account id
    MM_LEAVE_BROWSED_STORE = 246, // sends the request that leaves the browsed store
};

// Game-mode requests of the prompt and replay windows.
enum {
    MM_ALLY_REPLY = 120,      // a: inviter's account id, b: 1 accept, 0 refuse
    MM_SEND_SKILL_TEXT = 131, // a: SSkillText*
    MM_COUNT_RESULT1 = 151,   // a: the number typed into a counter window
    MM_COUNT_RESULT2 = 152,
    MM_REPLAY_REC_START = 275,
    MM_REPLAY_REC_STOP = 276,
    MM_REPLAY_PLAY = 277,
    MM_REPLAY_PAUSE = 278,
    MM_REPLAY_RESTART = 279,
    MM_REPLAY_FASTER = 280,
    MM_REPLAY_SLOWER = 281,
    MM_REPLAY_EXIT = 282,
    // The same messages under the names of the replay controls.
    MM_START_REPLAY_RECORD = MM_REPLAY_REC_START,
    MM_STOP_REPLAY_RECORD = MM_REPLAY_REC_STOP,
    MM_REPLAY_RESUME = MM_REPLAY_PLAY,
    MM_REPLAY_STOP = MM_REPLAY_PAUSE,
    MM_REPLAY_LEAVE = MM_REPLAY_EXIT,
};

// Set to 1 once a replay's status snapshot has put back the player's status list; the
// packet handlers read it, the login mode clears it.
extern BYTE g_statusListRestored;

// MM_SEND_SKILL_TEXT's record: the four skill-use values and the text.
struct SSkillText {
    int values[4];
    const char* text;
};
// Further game-mode requests the mode's own steps send.
enum {
    MM_SET_ACTION_PENDING = 26,
    MM_MAKE_PLAYER_GAUGE = 41,
    MM_CHAT_LINE = 42,
    MM_REQ_GUILD_INFO = 107,
    MM_SHOW_NOTICE_TEXT = 140, // a: name, b: state (0 logged out, 1 logged in)
    MM_REQ_FIRST_INFO = 162,
    MM_REQ_CHAR_NAME = 167,
    MM_LAST_MESSAGE = 307,
};

// Logic ticks due in the current frame (0: the world is not stepped in it).
extern DWORD g_logicTicksDue;

// Ping measurement: the answers' handlers and the login mode read and clear these.
extern BYTE g_pingMeasureOn;
extern std::list<DWORD> g_pingSendTimes;
extern DWORD g_pingFirstTime;

// A sound repeated at an interval at an actor (id 0: at the listener).
struct SLoopSound {
    std::string waveName;
    std::uint32_t actorId = 0;
    DWORD interval = 0;
    DWORD nextTime = 0;
};

// A coloured dot and a blinking mark of the minimap, and a quest icon of an NPC.
struct SMinimapDot {
    int x = 0;
    int y = 0;
    DWORD color = 0;
};
struct SBlinkMark {
    int x = 0;
    int y = 0;
    int permanent = 0;
    DWORD color = 0;
    DWORD time = 0;
};
// An NPC's quest mark from the quest notices: its cell (-1 when it has no place), the mark's
// effect (9999 none; the NPC shows the others above itself) and the mini-map icon number.
struct SQuestIcon {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t value = 0;
    std::int16_t icon = 0;
};

// Packs a cell and a direction into 3 bytes: x and y 10 bits each, direction 4 bits.
void EncodePosDir(int x, int y, int direction, BYTE* out);
// Packs a move into 6 bytes: start and end cells 10 bits per value, two 4-bit values.
void EncodeMove(int x0, int y0, int x1, int y1, int s0, int s1, BYTE* out);

// Whether an item id lies in 990..993, respectively 994..997.
bool IsItemId990To993(int id);
bool IsItemId994To997(int id);

// "/lightmap": lightmaps are drawn while it is 1 (the world's g_LightmapOn follows it).
extern int g_optLightmap;
// The chat-log file the administrator's auto-save writes to (empty: none chosen).
extern std::string g_chatLogPath;
// The command switches the interface scripts listed ("c_SetCmdOnOffList"), for the
// command list window.
struct SCmdOnOffEntry {
    std::string command;
    int code = 0;
    void* value = nullptr;
};
extern std::vector<SCmdOnOffEntry> g_cmdOnOffList;
// Set while the shop windows show their second variant (the shop windows set it).
extern BYTE g_shopWindowVariant;
// Fills the script host's links to the command switches.
void InstallCmdSwitchLinks();

// ---- Program-wide state of the mouse step and the HUD (the packet handlers set most) ----
// The followed actor (0 none).
extern std::uint32_t g_followTargetId;
// A mark a packet handler put on the minimap for a number of drawn frames.
struct STempMinimapMark {
    int x = 0;
    int y = 0;
    int framesLeft = 0;
};
extern std::map<int, STempMinimapMark> g_tempMinimapMarks;
// The countdown the server started: on while shown, its value and kind (0 to 3).
extern int g_countdownOn;
extern int g_countdownValue;
extern int g_countdownKind;
// The time-attack start.
extern DWORD g_timeAttackStart;
// The last cells the minimap marks of styles 4 and 5 reported (start 0, 0).
extern int g_lastArrowMarkCell[2];
extern int g_lastStyle5MarkCell[2];

namespace gamemsg {
struct SChatRoomSetup;
}

class CGameMode;
// The running game mode, or null (while the login mode runs).
CGameMode* GetCurGameMode();

class CGameMode : public CMode {
public:
    CGameMode();
    ~CGameMode() override;

    // At most this many ids wait in m_pendingIds; a further one is refused.
    static constexpr std::size_t kMaxPendingIds = 4096;
    static constexpr DWORD kKeepAliveInterval = 12000;
    static constexpr DWORD kSpritePurgeInterval = 15000;

    int Run() override;
    // Makes the world and the camera, loads the map and resets the mode for it.
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void ForgetWindow(const UIWindow* window) override;
    // One frame: messages, packets, per-frame updates, logic ticks, drawing.
    void OnUpdate() override;
    // Messages 1 to 307 go to their cases; the rest, and numbers without a case, go to the
    // base. Message 9 copies the world name into the 40-byte buffer of a.
    int SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) override;
    void OnChangeState(int subState) override;

    // Every whole packet waiting, once per frame (src/packets/dispatch).
    void DispatchPackets();

    // Map arrival: forgets the previous map and sets up the new one's environment.
    void ResetForMap();
    // The name-balloon style kept for the chosen server ("POS"); 0 when missing or unknown.
    void LoadNameBalloonStyle();
    // Writes the style back; false when the registry refused it.
    bool SaveNameBalloonStyle();
    // 0: fog off; else the map's fog from the fog table, or off for an unlisted map.
    void ApplyMapFog(int enabled);

    // The camera at map entry and the mouse wheel's tilt and zoom.
    void InitCamera();
    void WheelCamera(int ui);
    // The same with the frame's wheel delta and the Shift and Ctrl keys given.
    void WheelCamera(int ui, int wheel, bool shift, bool ctrl);

    // Small services.
    void SendKeepAlive(bool force);
    void RebuildWorldObjects();
    void AddMsgEffect(CGameObject* effect);
    // False (the id refused) once kMaxPendingIds wait.
    bool AddPendingId(std::uint32_t id);
    void RemovePendingId(std::uint32_t id);
    void ClearDrag();
    void SetDragSource(int source, int id);
    void PostMouseMarker(float x, float y, int kind);
    void MakeMousePointer();
    bool IsOverweight();
    void SendPendingStatRaises();
    // Whether one of the windows that hold back item actions and walking is open.
    bool IsBlockingWindowOpen() const;

    // The held item or skill (game_mode_drag.cpp). Beginning hides the drop-count window
    // and forgets what was held before.
    void BeginItemDrag(int source, const SItemRecord& record, int count, int slot);
    void BeginSkillDrag(int source, int skillId, const char* idName, int level, int slot);
    // The equipped ammunition held: the drag ends with message 657 in a box (true).
    bool CancelHeldItem();
    // Whether an item dropped outside the windows goes to the world now.
    bool CanDropToWorld() const;
    // Whether the window under the last drop accepted it.
    int m_dropAccepted = 0;

    // The status balloon beside the status icons under the mouse (status_balloon.cpp).
    void UpdateStatusInfoBalloon(int x, int y);
    // The time left of the status as hours, minutes and seconds; `kind` gets the matching
    // entry's id (the given id when none matches).
    std::string GetStatusRemainingText(int statusId, int* kind) const;
    // False for 40 and 42; else whether the status-icon list holds the id.
    static bool HasStatusIcon(int statusId);

    // The hunting balloon (hunt_balloon.cpp): one slot's line, or lines of several.
    void ShowHuntProgress(const SQuestHuntEntry& quest, int slot);
    static std::string GetHuntProgressText(const SQuestHuntEntry& quest, int slot);
    static std::string FormatHuntProgress(const SQuestHuntEntry& quest, int slot) {
        return GetHuntProgressText(quest, slot);
    }
    void ShowHuntProgressLines(const std::list<std::string>& lines);
    void ShowNoticeLines(const std::list<std::string>& lines) { ShowHuntProgressLines(lines); }
    // The NPC's quest mark, or null when the quest notices gave it none.
    SQuestIcon* FindNpcQuestIcon(int id);
    // The mini-map, when open, gets message 474 (effect, kind, x, y) for every quest mark
    // whose kind is not 0, in NPC id order.
    void SendQuestMarks();
    // The box calls `function` when it is answered with the code.
    static void BindMessageBoxAnswer(UINormalMB* box, int answer, std::function<void()> function);
    // The player's status effect is refreshed (message 44 with 1) for the own account id
    // unless every window is hidden; the effect's answer, or the id unchanged for another.
    int NotifyOwnAttachment(int accountId);
    void RefreshPlayerStatusEffect(int accountId) { NotifyOwnAttachment(accountId); }
    void EraseBlinkMark(int id);
    void CloseAutoChatLog();
    static int AngleToDirection(float angle);
    void StepAwayFromBlockedCell(int targetX, int targetY, int* x, int* y) const;
    void StepAlongLine(float fromX, float fromZ, float toX, float toZ, int* cellX, int* cellY, int steps) const;

    const char* GetWorldName() const { return m_worldName; }
    // One number as a 16-byte block of the second-password cipher (the number, then 12
    // zero bytes); the key is set on the first use in the run.
    static void EncryptPasswordField(std::int32_t number, std::uint8_t out[16]);

    // Logic ticks run so far (the world steps once per tick).
    DWORD GetTickCountRun() const { return m_ticksRun; }
    // Logic ticks due in the current frame; models animate only when there is one.
    DWORD GetElapsedTicks() const { return m_elapsedTicks; }

    CWorld* GetWorld() const { return m_world; }
    CView* GetView() const { return m_view; }
    // The world's player, on which the weather launches its effects; null while the
    // world has none.
    CPlayer* GetPlayer() const;
    // The map's ground, whose water steps once per logic tick; null while no map is loaded.
    C3dGround15* GetGround() const;
    // Whether the last map load succeeded.
    bool IsMapLoaded() const { return m_isMapLoaded; }

    // The ground marker of clicks and pointing, in the world's list while a world exists.
    CMousePointer* GetMousePointer() const { return m_mousePointer; }

    // The pick tree's entry under the mouse pointer after the last drawn frame, or null.
    const PickingInfo* GetPickedEntry() const { return m_pickedEntry; }

    // The name the mode knows for a server id; empty when it has none.
    std::string GetActorName(int id);
    // The follow timers, each unless -1.
    void SetFollowTimers(int a, int b);

    // The centre of an attribute cell in world x and z.
    void CellToWorld(int cellX, int cellY, float* x, float* z) const;
    // The attribute cell under a world point (floor of half the grid plus the point in
    // cells, so points west or north of the grid give negative cells).
    void WorldToCell(float x, float z, int* cellX, int* cellY) const;
    // The cell and the sixteenths of it (0..15) under a world point.
    void WorldToSubCell(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const;
    // The world point of a cell and its sixteenths.
    void SubCellToWorld(int cellX, int cellY, int subX, int subY, float* x, float* z) const;
    void GetPlayerCell(int* cellX, int* cellY) const;
    // The cell's type; 1 outside the grid.
    int GetCellType(int cellX, int cellY) const;
    int GetAttrWidth() const;
    int GetAttrHeight() const;
    bool IsCellOccupied(int cellX, int cellY) const;
    bool CanMoveToCell(int cellX, int cellY) const;
    // A free cell on the line from the target towards the player with a path to it.
    bool FindApproachCell(int* cellX, int* cellY) const;
    static bool IsWithinCellRange(int x0, int y0, int x1, int y1, int range);
    std::string GetLocationText() const;

    // Factories of the world objects the mode owns; each new object is appended to the
    // world's object list (null, or nothing, without a world).
    // A sprite of a kind (0..67; others show the plain message sheet) above the actor,
    // with the caller's flag byte (0: not drawn); null without a world.
    CMsgEffect* MakeMsgEffectByKind(int kind, const C3dVector* position, int actorId, int flag);
    CMsgEffect* MakeAttachedSprite(int kind, const C3dVector* position, int actorId, int visible) {
        return MakeMsgEffectByKind(kind, position, actorId, visible);
    }
    // The effects, sound and chat line of an item the actor has just used.
    void ShowItemUseEffect(int itemId, int actorId);
    void PlayItemUseEffect(int itemId, int actorId) { ShowItemUseEffect(itemId, actorId); }
    // The emotion bubble; its action comes from "GetEmotionAction" (-1 and no answer: 0).
    // The lasting emotion 34 keeps its bubble until it is removed.
    CMsgEffect* MakeEmotionEffect(const C3dVector* position, int emotion, int actorId);
    // The miss sprite with its display value.
    CMsgEffect* MakeMsgEffect(const C3dVector* position, DWORD value, int actorId);
    CMsgEffect* MakeMissText(const C3dVector* position, DWORD colour, int actorId) {
        return MakeMsgEffect(position, colour, actorId);
    }
    // A projectile from the position to the actor of `targetId` (nothing for id 0).
    void MakeProjectileEffect(const C3dVector* source, int targetId, float value, int sourceJob);
    void LaunchArrow(const C3dVector* start, int targetId, float delay, int shooterJob) {
        MakeProjectileEffect(start, targetId, delay, shooterJob);
    }
    // The plant-attack sprite on the actor of `targetId`.
    void MakeMandraAttackEffect(int targetId, int sourceJob, float value);
    void LaunchMandraAttack(int targetId, int attackerJob, float delay) {
        MakeMandraAttackEffect(targetId, attackerJob, delay);
    }
    // The guild emblem and the word window above an actor (none for a hidden or admin actor).
    void MakeEmblemWnd(CGameActor* actor, int guildId, int version);
    void MakeWordDisplayWnd(CGameActor* actor);
    // Object message 2 with the value to the mouse pointer, when there is one.
    void NotifyMousePointer(int value);
    // An invisible launcher playing the effect at the position for `lifetime` ticks (0: 300);
    // the new object's serial number, 0 when none was made.
    std::uint64_t LaunchEffectAt(const C3dVector* position, int effectId, int lifetime, int extra);
    // An effect from the source towards the target: a particle effect owned by the source
    // when the particle manager knows the id (539 brings 980 along), else a skill effect
    // on the source aimed at the target's position; `parameter` (-1 none) goes with it.
    // False when nothing started.
    bool LaunchEffectBetween(int effectId, CAbleToMakeEffect* source, const CRenderObject* target, int parameter);
    // A projectile between two points, set up with AM_SET_DESTINATION.
    CArrowEffect* MakeArrowEffect(const C3dVector* from, const C3dVector* to, float delay);
    // A fading corpse showing one frame of the given files.
    CCorpse* MakeCorpse(const C3dVector& position, const char* actName, const char* sprName, int action, int frame,
                        float angle);
    // The corpse of a 3D-model monster at the point and facing.
    CGrannyCorpse3d* MakeGrannyCorpse(float x, float y, float z, float facing, const char* modelName);
    // A new non-player actor of the job: a 3D-model one when the job's sprite name is a
    // ".gr2" model.
    static CGameActor* NewNpc(int job);
    // A new actor of the job: a player character for player jobs (a 3D-model one when the
    // job's sprite name is a ".gr2" model), a non-player actor for
    // non-player jobs and every job above 1000; null for any other job.
    static CGameActor* NewActorForJob(int job);
    // Appends an object to the world's object list; false (the object deleted) without a world.
    bool AddToWorld(CGameObject* object);

    // The map's four bounds as the world hands them over.
    void SetMapBounds(int a, int b, int c, int d);
    const int* GetMapBounds() const { return m_mapBounds; }

    // The player's cell on entering the map (the map-entry messages set it).
    int m_startCellX = 0;
    int m_startCellY = 0;
    // The cell under the mouse that the camera marks, unless hidden.
    int m_cursorCellX = 0;
    int m_cursorCellY = 0;
    DWORD m_cursorCellColor = 0xFFFFFFFF;
    int m_isCursorCellHidden = 1;
    // Set while the minimap zoom window is wanted: the basic information window reopens it.
    int m_minimapZoomFlag = 0;
    // 1 unless the current map is one without a minimap.
    int m_minimapFlag = 1;

    // The name cards of the actors on this map, emptied at every map entry.
    CActorNameCardHolder& GetNameCardHolder() { return m_nameCardHolder; }

    // The quest marks above non-player characters, by actor id.

    // ---- The mode's members, as the other parts of the mode name them ----
    std::string m_minimapImage;
    DWORD m_lastWalkRequestTime = 0;
    int m_prevMouseX = 0;
    int m_prevMouseY = 0;
    int m_rightPressX = 0;
    int m_rightPressY = 0;
    std::uint32_t m_attackTargetId = 0;
    std::uint32_t m_clickTargetId = 0;
    std::uint32_t m_pickupTargetId = 0;
    int m_canClickWalk = 1;
    // Request guards: pending flags and times of the last requests.
    int m_joinRoomPending = 0;
    int m_exchangeAddPending = 0;
    DWORD m_lastEquipTime = 0;
    DWORD m_lastTakeOffTime = 0;
    // The last whole swap-set request: whole and single swaps wait 10 s after it.
    DWORD m_lastSwapTime = 0;
    int m_exchangeAddAmount = 0;
    DWORD m_lastEmotionTime = 0;
    DWORD m_lastJoinRoomTime = 0;
    DWORD m_lastShopOpenTime = 0;
    int m_emotionPending = 0;
    int m_useItemPending = 0;
    int m_dropItemPending = 0;
    int m_statusRequestPending = 0;
    std::string m_commandTexts[3];
    CActorCellTable m_actorCells;
    std::list<std::uint32_t> m_pendingIds;
    std::map<int, SMinimapDot> m_minimapDotsA;
    std::map<int, SMinimapDot> m_minimapDotsB;
    std::map<int, SBlinkMark> m_blinkMarks;
    std::vector<int> m_menuCommands;
    std::set<int> m_emblemRequests;
    DWORD m_emblemRequestTime = 0;
    DWORD m_windowRefreshTime = 0;
    std::vector<SLoopSound> m_loopSounds;
    std::map<int, SQuestIcon> m_npcQuestIcons;
    int m_hoveredStatusId = -1;
    std::string m_messageTexts[3];
    // Set with its time by the quit prompt, a warp portal click and the move to another map
    // server; a click more than 5,000 ms later, the wait release notice and the map set-up
    // clear it. While set, clicks do not walk.
    int m_walkHoldFlag = 0;
    DWORD m_walkHoldTime = 0;
    // Set while the player deals with an NPC, a shop or a store, and by the player's death;
    // world clicks wait while it is set. Closing the game or shop windows, the NPC's close,
    // the revive notice and the map set-up clear it.
    int m_clickBlocked = 0;
    // The player is dead: no world clicks, no click-walk and none of the requests that check
    // it. Set by the death notice, cleared by the revive notice and the map set-up.
    int m_inputLocked = 0;
    int m_isOutdoorView = 1;
    int m_cameraLock = 0;
    std::int16_t m_cameraLimits[9] = {};
    DWORD m_keepAliveTime = 0;
    DWORD m_nextPurgeTime = 0;
    float m_indoorLongitude = 45.0f;
    std::uint32_t m_proposalIds[2] = {};
    // The name of the party to make (messages 58 and 286 set it, 169 sends it) and the
    // refusal of party making that the server's answer sets.
    std::string m_partyNameToMake;
    BYTE m_partyMakeRefused = 0;
    char m_coupleName[24] = {};
    UIWindow* m_hoverBalloon = nullptr;
    UIWindow* m_targetBalloon = nullptr;
    UITransBalloonText* m_timedWindowA = nullptr;
    UIWindow* m_playerGauge = nullptr;
    UITransBalloonText* m_aimNameBalloon = nullptr;
    UITransBalloonText* m_aimHintBalloon = nullptr;
    DWORD m_timedWindowATime = 0;
    int m_balloonStale[2] = {};
    std::uint32_t m_balloonActorId = 0;
    std::uint32_t m_menuActorId = 0;
    SDragInfo m_drag;
    std::string m_chatRoomTitle;
    // Never logged, never recorded into a replay.
    std::string m_chatRoomPassword;
    int m_chatRoomValues[4] = {};
    // The owners of the chat rooms seen above actors: room id to owner id.
    std::map<std::uint32_t, std::uint32_t> m_chatRoomOwners;
    int m_skillTargetKind = 0;
    int m_skillTargetSkillId = 0;
    int m_skillTargetRange = 0;
    int m_skillTargetLevel = 0;
    int m_illustKind = -1;
    std::string m_illustName;
    int m_showGrid = 0;
    int m_insertCardIndex = 0;
    int m_aimShownSkill = 0;
    int m_nameBalloonStyle = 0;
    DWORD m_timerShownTime = 0;
    std::string m_chatHistory[11];
    DWORD m_chatHistoryTimes[11] = {};
    int m_chatStrikeCount = 0;
    DWORD m_chatStrikeTimes[3] = {};
    std::string m_chatLastLine;
    int m_chatRepeatCount = 0;
    int m_chatHistoryCount = 0;
    std::string m_lastWhisperTarget;
    std::string m_lastWhisperText;
    DWORD m_headshakeTimes[6] = {};
    int m_continuousAttack = 0;
    int m_bossX = -1;
    int m_bossY = -1;
    BYTE m_bossMarkShown = 0;
    BYTE m_copyNameOn = 0;
    UITransBalloonText* m_statusInfoBalloon = nullptr;
    BYTE m_itemMoveReady = 1;
    UITransBalloonText* m_timedWindowB = nullptr;
    DWORD m_timedWindowBTime = 0;
    DWORD m_replayPauseTime = 0;
    BYTE m_keepDragInReplay = 0;
    BYTE m_pendingStatRaise[6] = {};
    // The achievement balloon, made by the first completion notice, and its show time: the
    // third timed window, removed 10,000 ms after that time.
    UIAchBalloonText* m_achBalloon = nullptr;
    DWORD m_achBalloonTime = 0;
    int m_isTrading = 0;
    // Logic ticks the previous frame ran (the keep-alive and purge steps follow one).
    DWORD m_prevTicks = 0;

    // ---- Replay recording and playback (game_mode_replay*.cpp) ----
    // The snapshot chunks of a recording: actors with their titles (14), ground items (15),
    // ground skills (16), the player's statuses (17), nothing (21) and the click block (22).
    std::vector<BYTE> WriteActorSnapshot();
    std::vector<BYTE> WriteGroundItemSnapshot();
    std::vector<BYTE> WriteGroundSkillSnapshot();
    std::vector<BYTE> WriteStatusSnapshot();
    std::vector<BYTE> WriteEmptySnapshot();
    std::vector<BYTE> WriteClickBlockSnapshot();
    // Their readers: the offset after the end tag (the chunk's length without one), -1 for
    // an empty chunk or a wrong begin tag. Packet images go to their packets' handlers.
    int ReadActorSnapshot(const std::vector<BYTE>& chunk);
    int ReadGroundItemSnapshot(const std::vector<BYTE>& chunk);
    int ReadGroundSkillSnapshot(const std::vector<BYTE>& chunk);
    int ReadStatusSnapshot(const std::vector<BYTE>& chunk);
    int ReadEmptySnapshot(const std::vector<BYTE>& chunk);
    int ReadClickBlockSnapshot(const std::vector<BYTE>& chunk);
    // The entry packet the server would send for the actor: the walking layout (90 bytes
    // and the name) for a walking actor, else the standing one (84 bytes and the name).
    std::vector<BYTE> BuildActorEntryPacket(CGameActor* actor, WORD packetId);
    // Replay events of the record stream, written only while recording: the chat room last
    // made or changed (904, without its password), the use of pseudo skill 10000 (905) and
    // a sent whisper (906, only with option flag 6); the amount just put into the trade (903),
    // which the trade's answer reads back during playback.
    bool RecordExchangeAmountEvent(std::int32_t amount);
    void RecordTextEvent();
    bool RecordValueEvent(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c);
    bool RecordWhisperEvent(const std::string& name, const std::string& text);
    // Playback: the actors' animation follows the replay speed; the replay clock skips the
    // time playback stood still.
    void ApplyReplaySpeed();
    void TrackReplayPause(int play);
    // Ends a recording with its final write; the total time as h:m:s, 0 when none ran.
    DWORD StopReplayRecording();
    // Whether the last stop ended a recording whose final write succeeded.
    bool m_lastRecordingSaved = false;

    // ---- Server moves, deaths, pick-ups and server time (src/packets/world) ----
    // Forgets the old server's state, connects to the new map server and waits behind the
    // wait window (game_mode_server_change.cpp).
    void ChangeMapServer(const char* mapName, int cellX, int cellY, std::uint32_t ipv4, std::uint16_t port,
                         const char* hostText);
    // Server-time answers since the mode started.
    int m_serverTimeAnswers = 0;

    // ---- Chat requests, slash commands, their settings and switches (game_mode_chat*.cpp,
    // game_mode_slash*.cpp, game_mode_switches.cpp) ----
    // The command of a chat line: `args` points at its three argument strings or is null.
    void ProcessChatCommand(int code, const std::string* args);
    // True (the line refused with message 49 and the pending text emptied) from the third
    // same line in a row on.
    bool ChatRepeatGuard(int repeatCount);
    void SendChatPenalty();
    // Appends the line and CR LF to the chosen chat-log file (administrators only).
    void WriteChatLog(const char* line);
    // Picks the first free chat-log file name; none when the "Chat" folder can't be made.
    void OpenAutoChatLog();
    // The switch behind a command word (Lua "c_GetCmdOnOffValue" and "c_SetCmdOnOffList").
    struct SCmdSwitch {
        int code = 3;
        void* value = nullptr;
        int width = 0; // 1 byte, 4 bytes
    };
    static SCmdSwitch GetCmdSwitch(const char* text);
    // Re-applies the aura effects of the player and, unless `playerOnly`, of every actor with one.
    void RefreshAuraEffects(BYTE playerOnly);
    // Whether a window takes a held thing of a drag source kind (the replayed item drop asks).
    bool IsWindowValueMatch(int windowId, int value) const;
    bool HasInventoryItem(int itemId) const;
    // True when the map allows escaping and one of the escape items is held.
    bool CanUseEscapeItems() const;
    bool IsPendingId(std::uint32_t id) const;
    // The name of the held item (from the equipment slot it was taken from); empty when
    // nothing named is held.
    std::string GetHeldItemName() const;
    // The skill's attack range in cells: the record's range adjusted by the state script.
    int GetSkillAttackRange(int skillId, int level) const;

    // ---- Skill use failures (game_mode_skill_fail.cpp) ----
    // The failure notice 0x110: ends the player's casting state and says why in the chat.
    void OnSkillFail(CPacketReader& packet);

    // ---- Status changes, state icons, party marks and login notices (game_mode_status.cpp) ----
    // The one routine every status start (on non-zero) and end goes through: the actor's
    // message, the player's status list and gauges, the status's own action and the chat
    // line of the player or an online party member. The oldest status-icon notice uses
    // its own form of it.
    void ChangeStatus(std::uint32_t actorId, int on, int statusId, std::uint32_t remaining, int value1, int value2,
                      int value3, int entryFlag, std::uint32_t total, EStatusForm form = EStatusForm::Routine);
    // The body-state and health-state status lists, filled once when the mode is made.
    void InitStateIconLists();
    // Switches the statuses of the player's health bits and body state; the previous body
    // state is the game state's, which the caller overwrites afterwards.
    void UpdateStateIcons(int bodyState, int healthState);
    // The party mark of an actor in the world's actor list; nothing for any other id.
    void SetPartyMark(std::uint32_t actorId, int value);
    std::vector<int> m_bodyStateIcons;
    std::vector<int> m_healthStateIcons;
    // Log-in notices that came before the name of their id: id to state.
    std::map<std::uint32_t, int> m_pendingLoginNotices;
    // The mode's part of the vitals display: the player's gauge, the messenger window's
    // entry of the player and the player's mini-party window.
    void RefreshOwnHpDisplays();

    // ---- The skill effect notice (game_mode_skill_effect.cpp) ----
    // The source shouts or takes its monster action, plays its begin motion and turns
    // toward its target; with a non-zero result the skill's visuals follow.
    void PlaySkillEffect(std::uint16_t skillId, std::int32_t value, std::uint32_t sourceId, std::uint32_t targetId,
                         std::uint8_t result);

    // ---- Whispers (src/packets/social/whisper_packets.cpp) ----
    // A received whisper: the partner's whisper window or a tagged chat line, the notice
    // balloon for a privileged one, the log and the away reply.
    void ShowWhisper(std::uint32_t senderId, const std::string& name, const std::string& text, BYTE privileged);
    // The server's answer to the last whisper the player sent.
    void OnWhisperResult(BYTE result, std::uint32_t partnerId);

    // ---- Mouse input, camera drag, overlays, the actor menu, the HUD, minimap marks and
    // name balloons (game_mode_mouse.cpp, game_mode_mouse_targets.cpp,
    // game_mode_camera_drag.cpp, game_mode_actor_menu.cpp, game_mode_hud.cpp,
    // game_mode_minimap_mark.cpp, game_mode_name_balloon.cpp) ----
    // The object under the mouse: its id, job (or unit kind), pick kind (0 actor, 1 ground
    // item, 2 ground skill, 3 no action, 4 other actors), the hostile flag and its box.
    struct SPickRecord {
        bool picked = false;
        int id = 0;
        int job = 0;
        int kind = 0;
        int hostile = 0;
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };
    SPickRecord PickUnderMouse() const;
    int HandleObjectUnderMouse(int ui, const SPickRecord& pick);
    int HandleGroundClick(int result);
    void HandleClickTarget(int& result, const SPickRecord& pick, CGameActor* actor);
    void HandleAttackTarget(int& result, const SPickRecord& pick, CGameActor* actor);
    int HandlePickedObject(const SPickRecord& pick, int ui);
    void RequestActionOn(int targetId, int once);
    // A click on a party member's row or mini window: while a skill aimed at an actor is
    // pending, the skill goes to that member (the player's own row only for a skill aimed
    // at allies; an attack skill takes a member only with Shift or the no-Shift option;
    // Ctrl or the no-Ctrl option repeats). Otherwise nothing.
    void PickPartyMemberTarget(std::int32_t accountId);
    void FollowStep();
    void ShowPointerTarget();
    // Whether a click on the actor attacks it (or uses the aimed skill on it).
    bool IsAttackable(CGameActor* actor, int hostile);
    // A friendly-target skill is aimed at an actor.
    bool IsFriendlySkillAimed() const;
    // The two picking input flags, Shift as the mouse step last read it and a friendly
    // skill aimed, differ: the actors' picking depth bonus then puts player characters
    // before monsters, as the click would attack or help them and not the monster.
    bool PickingFlagsDiffer() const { return m_shiftHeld != IsFriendlySkillAimed(); }
    // The ground cell under the mouse; false when the ray meets no ground.
    bool PickGroundCell(int* cellX, int* cellY) const;
    // Once a frame: models (and, with the grid shown, ground cells) between the camera and
    // the player are marked to be drawn half transparent.
    void MarkOccludingModels();
    void RightButtonCamera();
    void UpdateOverlays();
    void RequestEmblems();
    void SnapAimCursor(const SPickRecord& pick, int ui);
    void OpenActorMenu(const SPickRecord& pick, int pickFlag);
    // The menu's lines: texts (empty: a separator) and one command number per text line.
    struct SMenuLine {
        std::string text;
        int command = -1; // -1: a separator
    };
    std::vector<SMenuLine> BuildPlayerMenu(CGameActor* actor, const std::string& name, bool admin) const;

    // The HUD; the frame draws it in this order, the windows between the illustration and
    // the ranking counters.
    void DrawMinimap();
    void DrawMinimapMembers(const float view[4]);
    void DrawMinimapBlinkMarks(const float view[4]);
    void UpdateIllustration();
    void DrawRankCounters();
    void DrawTimeAttack();
    void DrawCountdown(int value, int kind);
    void DrawHeldItem();
    void DrawAimedSkillLevel();
    void DrawMarkerTriangle(float x, float y, float size, DWORD colour);
    // The minimap's texture rectangle (left, top, right, bottom) around the player; false
    // without a grid or zoom.
    bool GetMinimapView(float view[4]) const;
    // Keeps a mark of half size s inside the minimap box whose left edge is `left`; the
    // edge arrow's direction (1 left, 2 right, 3 top, 4 bottom; the horizontal one wins),
    // 0 when the mark was inside.
    static int PinMinimapMark(float& x, float& y, float s, float left);
    void DrawMinimapMark(const float view[4], int cellX, int cellY, int halfSize, std::string image, int style,
                         DWORD colour, BYTE pin);

    // Name balloons.
    static DWORD GetNameColor(int job, int actorId);
    void CreateBalloonWindow(UIWindow*& slot);
    void ShowHoverBalloon(int id);
    void MakeHoverBalloon(CGameActor* actor);
    void MakeTargetBalloon(CGameActor* actor);
    void PlaceBalloon(UIWindow* balloon, const CRenderObject* object);

    // Shift, Ctrl and Alt as the mouse step last read them.
    bool m_shiftHeld = false;
    int m_timeAttackCounter = 0;
    // The illustration last placed (kind -1: none yet).
    int m_shownIllustKind = -1;
    std::string m_shownIllustName;
    // The aimed level whose digits were split last, and the digits (lowest first).
    int m_splitSkillLevel = -1;
    std::vector<int> m_skillLevelDigits;

    // AI command 9 into the companion's command slot; false when the companion is not in
    // the world or its user AI does not run.
    bool SendCompanionAiCommand(std::int32_t actorId, int slot);
    // The companions' AI request of the menu lines and hot keys: command 9 to the homunculus
    // (slot 0), which then clears the world's marked actors, or to the mercenary (slot 1).
    void RequestCompanionAi(int slot);

    // The player's mouse commands to the companions' scripts (slot 0 the homunculus, Alt +
    // right press; slot 1 the mercenary, Alt + left press). A companion takes them while
    // it is under the player's control, that is in the world as the player's own (its
    // presence, which its entry and information notices set and its leaving clears), and
    // its script runs; null otherwise.
    CGameActor* CommandableCompanion(int slot) const;
    // The press on the actor: with Shift the queued attack command, else a first press
    // marks the actor as the slot's pending target and a second one gives the attack now;
    // with a companion's skill aimed, a left press gives that skill on the actor. True
    // when a command took the press (it then neither attacks nor walks).
    bool GiveAiCommandOnActor(int targetId);
    // The press on the ground cell: the move command (queued with Shift), or with a
    // mercenary skill aimed at the ground, that skill on the cell. True when taken.
    bool GiveAiCommandOnCell(int cellX, int cellY);
    // Whether this frame's press may give a command on the ground, so the cell is looked for.
    bool IsAiCommandPress() const;
    // Whether the actor shows the companions' target mark: marked in the world for the
    // homunculus, or the mercenary's pending target.
    bool IsCompanionMarked(int actorId) const;
    // The actor each companion's first press marked, waiting for the second (0 none).
    std::int32_t m_aiPendingTarget[2] = {0, 0};

private:
    // MM_SHOW_NOTICE_TEXT and MM_REMOVE_MEMBER_MARK; `handled` false for other numbers.
    int SendStatusMsg(int message, std::intptr_t a, std::intptr_t b, bool& handled);
    // The movement, dialog, action and view messages; `handled` false for other numbers.
    int SendMoveAndViewMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled);
    // The item and equipment requests (game_mode_item_msgs.cpp).
    int SendItemMsg(int message, std::intptr_t a, std::intptr_t b, bool& handled);
    bool RefusedWhileTrading() const;
    void EquipItem(std::int32_t index, std::uint32_t location);
    bool TakeOffItem(int slot, bool costume);
    void UseItem(std::int32_t index);
    void AddToSwapSet(std::int32_t index, std::uint32_t location);
    // The skill requests and the aiming state (game_mode_skill_msgs.cpp).
    int SendSkillMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d, bool& handled);
    void UseSkillOnActor(int skillId, int targetId, int level, bool skipRestriction);
    void UseSkillOnCell(const void* record);
    void BeginSkillAim(int kind, const void* record, int level);
    void ChangeAimLevel(int step);
    void PickSkill(const void* record, std::intptr_t level, bool skipRestriction);
    void ShoutSkill(int skillId, CGameActor* caster, int targetId);
    void SendSkillText(const void* record);
    bool IsSkillRestricted(int skillId) const;
    // The shop, trade, storage and cart requests (game_mode_shop_msgs.cpp).
    int SendShopMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled);
    void BuyOrSell(bool buy);
    void RequestExchange(int actorId);
    void AddToExchange(std::int32_t index, std::int32_t amount);
    void OpenVending(const char* title, bool open, bool secondForm);
    void OpenBuyingStore(const char* title, bool open, std::uint32_t limit, bool secondForm);
    void VisitShop(std::uint32_t ownerId, bool buyingStore);
    void SendVendingTrade(std::uint32_t ownerId, std::uint32_t shopId, bool buyingStore);
    void SpecialBuy();
    // Chat rooms, parties, friends, manners and the minimap dots (game_mode_party_msgs.cpp).
    int SendPartyMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled);
    void MakeChatRoom(const gamemsg::SChatRoomSetup& room, std::uint16_t id);
    void JoinChatRoom(std::uint32_t roomId, const char* password);
    // The party setup: `newWindow` makes the setup window (message 58), else the second
    // setup window closes (message 286).
    void OpenPartySetup(const char* name, bool newWindow);
    void InvitePartyByName(const char* name);
    void LeaveParty();
    // The guild requests (game_mode_guild_msgs.cpp).
    int SendGuildMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled);
    // The pet, homunculus, mercenary and family requests (game_mode_companion_msgs.cpp).
    int SendCompanionMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled);
    // Mail, administrator and single requests (game_mode_mail_msgs.cpp).
    int SendMailAdminMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled);
    void SendStorePassword(std::intptr_t first, std::intptr_t type, std::intptr_t second);
    // The replay controls (game_mode_replay_msgs.cpp).
    int SendReplayMsg(int message, bool& handled);
    int StartReplayRecord();
    // The context menus' picks (game_mode_menu_commands.cpp).
    int SendMenuMsg(int message, std::intptr_t a, bool& handled);
    void RunMenuCommand(int command);
    void OpenWhisperFromMenu(const std::string& name);
    void CopyTargetCharCode();
    // The drag messages (game_mode_drag.cpp).
    int SendDragMsg(int message, std::intptr_t a, std::intptr_t b, bool& handled);
    void DropHeld(int x, int y);
    void ContactNpc(const void* contact);
    void SendNpcText(std::uint32_t npcId, const char* b, const char* c);
    void TogglePlayerGauge();
    void QuakeView(int durationCode);
    void ReturnToLogin();

    // The chat requests (game_mode_chat.cpp).
    int SendChatMsg(int message, std::intptr_t a, std::intptr_t b, bool& handled);
    void SendPublicChat();
    bool ScanChatHistory(const std::string& text, DWORD now);
    bool CheckChant(DWORD now);
    void ChatStrike(DWORD now);
    void SendWhisper(const char* target);
    void SendBroadcast(int kind);
    void SendGroupChat(int message);
    void SendJokeLine(int which);
    // The slash commands (game_mode_slash*.cpp).
    void RouteChatLine();
    bool RunRequestCommand(int code, const std::string* args);
    bool RunSettingCommand(int code, const std::string* args);
    void RunCommandSequence(std::initializer_list<int> codes);
    void TurnHead(int code);
    void ShowLocation();
    void ShowHelp();

    // One logic tick of the world.
    void ProcessTick();
    // Puts the player on the start cell.
    void PlacePlayer();
    // The steps of a frame that run only while the mode runs.
    void UpdateWhileRunning();
    // The mouse-input step: the windows take the mouse first, then the wheel.
    void ProcessMouseInput();
    void PlayLoopSounds();
    void ResumeMapMusic();
    void UpdateAccountNames();
    void RenderFrame();
    // The sky effects of the map's rules.
    void ApplyMapSky();
    void ResetPerMapState();
    void OpenMapWindows();

    DWORD m_ticksRun = 0;
    DWORD m_elapsedTicks = 0;
    const PickingInfo* m_pickedEntry = nullptr;
    CWorld* m_world = nullptr;
    CView* m_view = nullptr;
    CMousePointer* m_mousePointer = nullptr; // the world's
    bool m_isMapLoaded = false;
    char m_worldName[40] = {};
    int m_mapBounds[4] = {};
    int m_followTimers[2] = {};
    CActorNameCardHolder m_nameCardHolder;
    // What the game state asks of this mode's world, installed while the mode runs.
    std::unique_ptr<CGameStateLinks> m_links;
};
