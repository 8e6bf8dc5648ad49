// The gallery's pictures: one PNG per window, a contact sheet of them all, and a text
// report of what each window lacked.
#pragma once

#include <string>
#include <vector>

#include "window_gallery.h"

namespace gallery {

// An 8-bit RGB PNG of opaque ARGB rows.
std::string EncodePng(int width, int height, const std::vector<DWORD>& pixels);

// The contact sheet: every drawn window shrunk into a cell, its id and name below it.
std::vector<DWORD> ContactSheet(const std::vector<WindowShot>& shots, int* width, int* height);

// Writes <folder>/<id>_<name>.png per drawn window, <folder>/contact_sheet.png and
// <folder>/report.txt; false with a reason when a file cannot be written.
bool WriteGallery(const std::string& folder, const std::vector<WindowShot>& shots, int screenWidth, int screenHeight,
                  std::string* error);

} // namespace gallery
