// The game mode: the frame loop of the world with its fixed-rate logic ticks.
#pragma once

#include "actors/actor_name_card_holder.h"
#include "app/mode.h"

class CAbleToMakeEffect;
class C3dGround15;
struct PickingInfo;

// Game-wide switches: the cell marker under the mouse (0 or 1) and the away message that
// a chat command toggles with the auto message window.
extern int g_cellMarkerSwitch;
extern BYTE g_awayMessageSwitch;

class CGameMode : public CMode {
public:
    CGameMode();
    ~CGameMode() override;

    int Run() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;

    // Logic ticks run so far (the world steps once per tick).
    DWORD GetTickCountRun() const { return m_ticksRun; }

    // The world's player, on which the weather launches its effects; null while the
    // world has none.
    CAbleToMakeEffect* GetPlayer() const { return m_player; }
    void SetPlayer(CAbleToMakeEffect* player) { m_player = player; }

    // The pick tree's entry under the mouse pointer after the last drawn frame, or null.
    const PickingInfo* GetPickedEntry() const { return m_pickedEntry; }

    // Set while the minimap zoom window is wanted: the basic information window reopens it.
    int m_minimapZoomFlag = 0;
    // 1 unless the current map is one without a minimap.
    int m_minimapFlag = 1;
    // The illustration the say dialog shows (0 none).
    int m_illustState = 0;
    // The map's ground, whose water steps once per logic tick; null while no map is
    // loaded. Not owned: it belongs to the map.
    C3dGround15* GetGround() const { return m_ground; }
    void SetGround(C3dGround15* ground) { m_ground = ground; }

    // The name cards of the actors on this map, emptied at every map entry.
    CActorNameCardHolder& GetNameCardHolder() { return m_nameCardHolder; }

private:
    // One logic tick of the world.
    void ProcessTick();

    DWORD m_ticksRun = 0;
    CAbleToMakeEffect* m_player = nullptr;
    const PickingInfo* m_pickedEntry = nullptr;
    C3dGround15* m_ground = nullptr;
    CActorNameCardHolder m_nameCardHolder;
};
