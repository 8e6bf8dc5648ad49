// Faces of the fonts the program brings along, registered by family name. The text
// layer asks here for a family before it asks the system's fonts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

struct FT_FaceRec_;

namespace platform {

// Makes a FreeType face of TrueType bytes and registers it under `family` (names are
// compared ignoring case). Returns the face's reference, or null when the bytes are not
// a font; `exists` tells that the family was registered already (nothing is changed).
HANDLE RegisterEmbeddedFace(const std::string& family, std::vector<unsigned char> trueType, bool* exists);
// Drops the face of a reference; false for an unknown one.
bool RemoveEmbeddedFace(HANDLE reference);

// The FreeType face of a family, or null. It lives until the face is removed.
FT_FaceRec_* FindEmbeddedFace(const std::string& family);

// Drops every face and the font library (tests, exit).
void ResetEmbeddedFaces();

} // namespace platform
