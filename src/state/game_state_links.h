// What the game state asks of the game mode, its world, the actors and the window manager
// where those do not offer it themselves yet. The game mode installs its links while it
// runs; without links every question gets the answer of "no world": no actor, no player,
// no name, no windows.
#pragma once

#include <cstdint>
#include <string>

class CGameActor;

class CGameStateLinks {
public:
    virtual ~CGameStateLinks() = default;

    // The world: the actor of a server id (never the player), the player's server id
    // (false while the world has no player) and the world's two number-hiding flags (its
    // guild-war flag and its team flag).
    virtual CGameActor* FindActor(std::uint32_t /*id*/) { return nullptr; }
    virtual bool GetPlayerId(std::uint32_t& /*id*/) { return false; }
    // The guild id of the player's actor (0 without a player).
    virtual int GetPlayerGuildId() { return 0; }
    virtual int GetWorldValue76() { return 0; }
    virtual int GetWorldValue80() { return 0; }

    // An actor's display job, job and level.
    virtual int GetDisplayJob(const CGameActor& /*actor*/) { return 0; }
    virtual int GetJob(const CGameActor& /*actor*/) { return 0; }
    virtual int GetLevel(const CGameActor& /*actor*/) { return 0; }

    // The game mode: the name it knows for a server id; the HP and SP bar of the player.
    virtual std::string GetActorName(std::uint32_t /*id*/) { return std::string(); }
    virtual void RefreshVitalsBar() {}
    // A message to the status effect the player's actor carries, when it has one.
    virtual void SendPlayerStatusEffectMsg(int /*message*/, std::intptr_t /*a*/, std::intptr_t /*b*/) {}

    // The replay manager: whether a played-back replay fills the storage as it goes.
    virtual bool IsReplayStorageOn() { return false; }

    // The window manager: the text its next chat request sends; the basic information
    // window (whether it exists, and its update and redraw).
    virtual void SetChatText(const std::string& /*text*/) {}
    virtual bool HasBasicInfoWindow() { return false; }
    virtual void UpdateBasicInfoWindow() {}
};

// Installs the links (null: the answers of "no world"); the caller keeps ownership.
void SetGameStateLinks(CGameStateLinks* links);
CGameStateLinks& GetGameStateLinks();
