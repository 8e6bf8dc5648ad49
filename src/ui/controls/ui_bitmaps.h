// Interface pictures of the controls, from the resource cache.
#pragma once

#include <string>

class CBitmapRes;

// A picture under the interface folder, by its name there ("basic_interface\x.bmp"),
// through the skin-aware path resolution; null when it cannot be loaded.
CBitmapRes* GetUIBitmap(const std::string& name);
// A picture by its full path as given; null when it cannot be loaded.
CBitmapRes* GetBitmapByPath(const std::string& path);
int BitmapWidth(const CBitmapRes* bitmap);
int BitmapHeight(const CBitmapRes* bitmap);
