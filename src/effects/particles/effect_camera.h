// What the particles read of the running game: the game mode's camera and the current
// map's ground. Both are null outside the game mode (and the ground while no map is
// loaded); the particles then draw nothing.
#pragma once

class C3dGround15;
class CView;

const CView* GetEffectCamera();
C3dGround15* GetEffectGround();
