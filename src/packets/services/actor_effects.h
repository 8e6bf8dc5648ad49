// Effects on actors as the packet handlers start and end them: the particle-effect
// manager first, the actor's own skill effects otherwise.
#pragma once

class CGameActor;
class CTesEffect;

// Starts the effect on the actor: through the particle-effect manager (owner the actor's
// id, at the actor's position) when it knows the id, else as a skill effect attached to
// the actor. The skill effect made, or null (a particle effect, or nothing made).
CTesEffect* LaunchActorEffect(CGameActor& actor, int effectId);

// Sends the actor AM_REMOVE_EFFECT for the id once.
void RemoveActorEffect(CGameActor& actor, int effectId);
// Removes every attached skill effect of the id (each removal takes one).
void RemoveAllActorEffects(CGameActor& actor, int effectId);

// Stops the particle effect of the owner and type when the manager runs one; false when
// there was none.
bool StopOwnedParticleEffect(int ownerId, int type);
