// The duration in frames of every effect id, as the effect takes it when it starts.
#pragma once

// Values from 999999 up are in practice endless. Ids that no run names (all from 1096 on)
// last as many frames as their id, up to the last launchable id 60000; ids outside give 0.
int GetEffectDuration(int effectId);
