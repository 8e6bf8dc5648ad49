// Per-degree tables of radians, sines and cosines (entries 0 to 360), filled once at
// start-up, and the lookups that reduce an angle in whole degrees first.
#pragma once

constexpr int kTrigTableSize = 361;

// The value of pi the client computes its angles with.
constexpr float kPi = 3.141592f;

// Degrees to radians by formula (no table, no reduction).
constexpr float DegreesToRadians(float degrees) { return degrees / 180.0f * kPi; }

extern float g_degToRad[kTrigTableSize];
extern float g_negDegToRad[kTrigTableSize];
extern float g_sinTable[kTrigTableSize];
extern float g_negSinTable[kTrigTableSize];
extern float g_cosTable[kTrigTableSize];

// Fills the six tables (radians use the constant 3.141592).
void InitTrigTables();

// Angles beyond +-360 are first reduced (725 -> 5, -725 -> -5); a negative angle reads
// the table at its magnitude: sin(-a) = -sin(a), cos(-a) = cos(a).
float DegToRad(int degrees);
float SinDeg(int degrees);
float CosDeg(int degrees);
