// Small rules that depend on the service type.
#pragma once

#include <string>

// Service type 0 stores some lookup keys with their letters and the bytes 0xB0-0xBF
// substituted; this undoes that in place. Other service types keep the text as it is.
void UnscrambleText(std::string& text);

// Actors drawn from one sprite of their own instead of layered character sprites
// (service type 0 only).
bool IsSpecialActorId(unsigned int id);
