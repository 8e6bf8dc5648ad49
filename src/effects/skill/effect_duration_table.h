// The duration in frames of every effect id, as the effect takes it when it starts.
#pragma once

// Ids 0..2344; values from 999999 up are in practice endless. Ids from 1096 on that have no
// row last as many frames as their id; ids outside the table give 0.
int GetEffectDuration(int effectId);
