#include "graphics/formats/palette_res.h"

#include <cstring>
#include <string>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/3d_device.h"

namespace {

CPaletteRes s_palettePrototype;
CResTypeRegistration s_paletteType("pal", &s_palettePrototype);

} // namespace

bool CPaletteRes::Load(const char* path) {
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        ErrorMsg((std::string("CPaletteRes :: Cannot find File : ") + path).c_str());
        return false;
    }
    // A file too short for the 256 records reads nothing: the raw palette stays as it was.
    if (file.GetSize() >= static_cast<DWORD>(kRawSize)) {
        std::memcpy(m_rawPalette, file.GetData(), kRawSize);
    }
    ConvertPalette(m_palette, m_rawPalette, 256);
    return true;
}

