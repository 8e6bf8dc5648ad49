// What the small windows over actors ask of the world and the game state: where an
// actor stands on the screen, the current map's kind flags and guild emblem file names.
// The world and the game state install it; without one the windows show nothing.
#pragma once

#include <string>

struct ActorScreenPlace {
    int x = 0;
    int y = 0;
    // The projection scale at the actor's depth.
    float scale = 1.0f;
};

class UIActorOverlayLink {
public:
    virtual ~UIActorOverlayLink() = default;
    // The actor of the id in the current world; with `playerForOwnId` the world's player
    // for the player's own id. False when there is none.
    virtual bool FindActorPlace(int actorId, bool playerForOwnId, ActorScreenPlace& place) = 0;
    // Map-kind flag `index` (0 the first) of the current world; false without a world.
    virtual bool GetMapKindFlag(int index) = 0;
    // The emblem file of a guild's emblem version.
    virtual std::string GetEmblemFileName(int guildId, int version) = 0;
};

void SetActorOverlayLink(UIActorOverlayLink* link);
