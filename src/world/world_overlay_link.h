// The answers the small windows over actors get from the current game mode's world and
// the game state: where an actor stands on the screen, the map's kind flags and the
// guild emblem files. Start-up installs the one object.
#pragma once

#include "ui/controls/actor_overlay_link.h"

class CWorldOverlayLink : public UIActorOverlayLink {
public:
    bool FindActorPlace(int actorId, bool playerForOwnId, ActorScreenPlace& place) override;
    bool GetMapKindFlag(int index) override;
    std::string GetEmblemFileName(int guildId, int version) override;
};

extern CWorldOverlayLink g_worldOverlayLink;
