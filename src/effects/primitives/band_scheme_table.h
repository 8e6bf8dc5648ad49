// The colour schemes of ring-band segments: a scheme number picks a colour, a
// destination blend and two small exceptions (a fixed alpha, a shorter v edge).
#pragma once

struct BandScheme {
    int scheme;
    int red, green, blue;
    int destBlend;   // 2 one (adds), 6 inverse source alpha
    int fixedAlpha;  // -1: the caller's alpha
    float nearEdgeV; // v of the edge p0-p1
};

// The row of a scheme; white and additive for every scheme not listed.
const BandScheme& FindBandScheme(int scheme);
