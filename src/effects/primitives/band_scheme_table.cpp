/*
 * Turns a scheme number into a colour row by binary search over a constant table, and hands back
 * one shared white row when the number has no entry. Both kinds of row are static constants, so
 * the returned reference stays valid for the whole run and no caller owns it.
 */
#include "effects/primitives/band_scheme_table.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kAdd = 2;
constexpr int kAlpha = 6;

// Sorted by scheme.
constexpr BandScheme kSchemes[] = {
    {0, 255, 255, 255, kAlpha, -1, 1.0f}, {1, 255, 175, 175, kAdd, -1, 1.0f},    {2, 195, 195, 255, kAlpha, -1, 1.0f},
    {3, 255, 255, 255, kAlpha, 80, 1.0f}, {4, 100, 100, 255, kAdd, -1, 1.0f},    {6, 255, 100, 100, kAdd, -1, 1.0f},
    {7, 100, 255, 100, kAdd, -1, 1.0f},   {8, 255, 255, 170, kAdd, -1, 1.0f},    {9, 140, 210, 140, kAdd, -1, 1.0f},
    {10, 255, 89, 182, kAdd, -1, 1.0f},   {11, 170, 170, 255, kAdd, -1, 1.0f},   {12, 50, 50, 50, kAlpha, -1, 1.0f},
    {13, 255, 50, 255, kAlpha, -1, 1.0f}, {14, 120, 120, 255, kAlpha, -1, 1.0f}, {15, 10, 255, 10, kAdd, -1, 1.0f},
    {16, 20, 255, 20, kAdd, -1, 1.0f},    {17, 0, 0, 255, kAdd, -1, 1.0f},       {18, 255, 0, 0, kAdd, -1, 1.0f},
    {19, 0, 255, 0, kAdd, -1, 1.0f},      {20, 255, 255, 0, kAdd, -1, 1.0f},     {21, 255, 0, 255, kAdd, -1, 1.0f},
    {22, 0, 255, 255, kAdd, -1, 1.0f},    {23, 41, 94, 188, kAlpha, -1, 1.0f},   {24, 10, 66, 114, kAdd, -1, 1.0f},
    {25, 35, 146, 185, kAdd, -1, 1.0f},   {26, 164, 205, 254, kAdd, -1, 1.0f},   {27, 84, 169, 205, kAdd, -1, 1.0f},
    {28, 108, 26, 255, kAdd, -1, 1.0f},   {29, 177, 255, 58, kAdd, -1, 1.0f},    {30, 85, 30, 185, kAdd, -1, 1.0f},
    {31, 244, 187, 124, kAdd, -1, 1.0f},  {40, 70, 70, 255, kAdd, -1, 1.0f},     {41, 30, 30, 255, kAdd, -1, 1.0f},
    {42, 43, 40, 46, kAlpha, -1, 1.0f},   {43, 125, 182, 160, kAlpha, -1, 1.0f}, {100, 250, 250, 255, kAlpha, -1, 0.9f},
};

// Its scheme of -1 matches no table row, so a caller can tell the fallback from a real entry.
constexpr BandScheme kWhite = {-1, 255, 255, 255, kAdd, -1, 1.0f};

} // namespace

const BandScheme& FindBandScheme(int scheme) {
    // Finds the first row whose scheme is not below the key, which is right only while the rows
    // stay in ascending order.
    const auto* row = std::lower_bound(std::begin(kSchemes), std::end(kSchemes), scheme,
                                       [](const BandScheme& entry, int key) { return entry.scheme < key; });
    // The end test must come first, since 101 lands past the last row. The equality test catches
    // gaps: 5 lands on row 6 and so gives white.
    return row != std::end(kSchemes) && row->scheme == scheme ? *row : kWhite;
}
