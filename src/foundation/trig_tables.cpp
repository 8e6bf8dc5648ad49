/*
 * Fills five per-degree tables, then answers each lookup with a single array read: Reduce brings
 * the angle into -360 to 360, its sign picks the table or the negation, and its magnitude picks
 * the entry.
 */
#include "foundation/trig_tables.h"

#include "foundation/3d_vector.h"

float g_degToRad[kTrigTableSize];
float g_negDegToRad[kTrigTableSize];
float g_sinTable[kTrigTableSize];
float g_negSinTable[kTrigTableSize];
float g_cosTable[kTrigTableSize];

namespace {

// Exactly 360 and -360 pass unreduced, so the tables need their 361st entry. The remainder keeps
// the sign: -400 gives -40, and SinDeg then reads g_negSinTable[40].
int Reduce(int degrees) { return degrees > 360 || degrees < -360 ? degrees % 360 : degrees; }

} // namespace

void InitTrigTables() {
    for (int i = 0; i < kTrigTableSize; ++i) {
        float radians = static_cast<float>(i) / 180.0f * kPi;
        g_degToRad[i] = radians;
        g_negDegToRad[i] = -radians;
        g_sinTable[i] = SinF(radians);
        g_negSinTable[i] = -g_sinTable[i];
        g_cosTable[i] = CosF(radians);
    }
}

namespace {
// The tables are ready before main runs; start-up may fill them again.
const bool g_tablesFilled = (InitTrigTables(), true);
} // namespace

float DegToRad(int degrees) {
    int a = Reduce(degrees);
    return a >= 0 ? g_degToRad[a] : g_negDegToRad[-a];
}

float SinDeg(int degrees) {
    int a = Reduce(degrees);
    return a >= 0 ? g_sinTable[a] : g_negSinTable[-a];
}

float CosDeg(int degrees) {
    int a = Reduce(degrees);
    return a >= 0 ? g_cosTable[a] : g_cosTable[-a];
}
