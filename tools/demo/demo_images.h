// The interface images of the demo: plain fills with a border at the sizes the windows
// lay out, each button state in its own shade, and a colour chip whose text colours stand
// out from the colours they are drawn on.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/demo_world.h"

namespace demo {

void AddInterfaceImages(std::vector<DemoFile>& files);

// Paints the word at (x, y) into rows of ARGB pixels `width` wide in the demo's 5 x 7
// letters (A-Z, 0-9, "_" and "-"), `scale` pixels a letter pixel; what falls outside is
// left out.
void PaintWord(std::vector<DWORD>& pixels, int width, int x, int y, const char* word, std::uint32_t colour,
               int scale = 2);

// Paints the word turned a quarter to the left (read from the bottom up, as on a book's
// spine) with its letters' bottom left corner at (x, y): each letter `letterHeight` pixels
// across the turned line and `letterWidth` pixels along it, one pixel apart.
void PaintWordTurned(std::vector<DWORD>& pixels, int width, int x, int y, const char* word, std::uint32_t colour,
                     int letterWidth, int letterHeight);

} // namespace demo
