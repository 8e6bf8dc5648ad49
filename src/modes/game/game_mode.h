// The game mode: the frame loop of the world with its fixed-rate logic ticks. It owns the
// world and the camera while it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "actors/actor_name_card_holder.h"
#include "app/mode.h"

class C3dGround15;
class CArrowEffect;
class CCorpse;
class CGameObject;
class CMsgEffect;
class C3dVector;
class CMousePointer;
class CGameStateLinks;
class CPlayer;
class CView;
class CWorld;
struct PickingInfo;

// Game-wide switches: the cell marker under the mouse (0 or 1) and the away message that
// a chat command toggles with the auto message window.
extern int g_cellMarkerSwitch;
extern BYTE g_awayMessageSwitch;

// Game-mode requests the world sends.
enum {
    MM_GET_MAP_NAME = 9,          // a: a buffer of 40 bytes that takes the current map's file name
    MM_SET_ACTOR_CELL = 12,       // a: actor id, b, c: cell
    MM_ERASE_ACTOR_CELL = 13,     // a: actor id
    MM_EMOTION_REQUEST_DONE = 33, // the emotion request may be sent again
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
};

// MM_SEND_SKILL_TEXT's record: the four skill-use values and the text.
struct SSkillText {
    int values[4];
    const char* text;
};
// Logic ticks due in the current frame (0: the world is not stepped in it).
extern DWORD g_logicTicksDue;

class CGameMode;
// The running game mode, or null (while the login mode runs).
CGameMode* GetCurGameMode();

class CGameMode : public CMode {
public:
    CGameMode();
    ~CGameMode() override;

    int Run() override;
    // Makes the world and the camera, loads the map and places the camera on the player.
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;
    int SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) override;
    // One number as a 16-byte block of the second-password cipher (the number, then 12
    // zero bytes); the key is set on the first use in the run.
    static void EncryptPasswordField(std::int32_t number, std::uint8_t out[16]);
    // Forgets the key so that the next use sets it again (tests).
    static void ResetPasswordFieldKey();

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
    int GetFollowTimer(int i) const { return m_followTimers[i]; }

    // The centre of an attribute cell in world x and z.
    void CellToWorld(int cellX, int cellY, float* x, float* z) const;
    // The attribute cell under a world point (floor of half the grid plus the point in
    // cells, so points west or north of the grid give negative cells).
    void WorldToCell(float x, float z, int* cellX, int* cellY) const;
    // The cell and the sixteenths of it (0..15) under a world point.
    void WorldToSubCell(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const;
    // The world point of a cell and its sixteenths.
    void SubCellToWorld(int cellX, int cellY, int subX, int subY, float* x, float* z) const;

    // Factories of the world objects the mode owns; each new object is appended to the
    // world's object list (null, or nothing, without a world).
    // An attached sprite of a kind 0..67 at the position, owned by the id, drawn unless
    // `visible` is 0.
    CMsgEffect* MakeAttachedSprite(int spriteKind, const C3dVector* position, int ownerId, int visible);
    // The emotion bubble of an emotion number; its act comes from "GetEmotionAction".
    CMsgEffect* MakeEmotion(const C3dVector* position, int emotion, int ownerId);
    // The rising miss text in the colour over the owner.
    CMsgEffect* MakeMissText(const C3dVector* position, DWORD colour, int ownerId);
    // A projectile from the position to the actor of `targetId` (nothing for id 0).
    void LaunchArrow(const C3dVector* start, int targetId, float delay, int shooterJob);
    // The plant-attack sprite on the actor of `targetId`.
    void LaunchMandraAttack(int targetId, int attackerJob, float delay);
    // An invisible launcher playing the effect at the position for `lifetime` ticks (0: 300);
    // the new object's serial number, 0 when none was made.
    std::uint64_t LaunchEffectAt(const C3dVector* position, int effectId, int lifetime, int extra);
    // A projectile between two points, set up with AM_SET_DESTINATION.
    CArrowEffect* MakeArrowEffect(const C3dVector* from, const C3dVector* to, float delay);
    // A fading corpse showing one frame of the given files.
    CCorpse* MakeCorpse(const C3dVector& position, const char* actName, const char* sprName, int action, int frame,
                        float angle);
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
    // The illustration the say dialog shows (0 none).
    int m_illustState = 0;

    // The name cards of the actors on this map, emptied at every map entry.
    CActorNameCardHolder& GetNameCardHolder() { return m_nameCardHolder; }

private:
    // One logic tick of the world.
    void ProcessTick();
    // Puts the player on the start cell and the camera on the player.
    void PlacePlayer();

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
