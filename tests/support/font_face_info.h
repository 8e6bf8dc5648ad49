// What a font handle resolved to (family, face file, size, metrics, synthetic styles), read
// from the text layer's font object behind the handle.
#pragma once

#include "platform/gdi/font_object.h"

namespace testsupport {

// False for a handle that names no font.
inline bool GetFontFaceInfo(HFONT font, platform::gdi::FontFaceInfo* info) {
    const platform::gdi::FontObject* object = platform::gdi::FontFromHandle(font);
    if (object == nullptr || info == nullptr) {
        return false;
    }
    *info = object->GetInfo();
    return true;
}

} // namespace testsupport
