#include "graphics/formats/emblem_res.h"

#include <algorithm>
#include <vector>

#include <zlib.h>

#include "foundation/file.h"
#include "foundation/res_mgr.h"

namespace {

CEmblemRes s_emblemPrototype;
CResTypeRegistration s_emblemType("ebm", &s_emblemPrototype);

} // namespace

bool CEmblemRes::Load(const char* path) {
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        return false;
    }
    LoadFromData(file.GetData(), file.GetSize());
    return true;
}

void CEmblemRes::LoadFromData(const BYTE* data, DWORD size) {
    // A file larger than an emblem can be, or one that does not inflate cleanly into
    // less than the buffer, is blank.
    if (size > kMaxBytes) {
        MakeBlank();
        return;
    }
    std::vector<BYTE> inflated(kMaxBytes);
    uLongf length = kMaxBytes;
    const int result = uncompress(inflated.data(), &length, data, size);
    if (result != Z_OK || length == kMaxBytes ||
        !m_bitmap.LoadFromMemory("_emblem.bmp", inflated.data(), static_cast<DWORD>(length), true)) {
        MakeBlank();
        return;
    }
    m_bitmap.m_width = std::min(m_bitmap.m_width, kSide);
    m_bitmap.m_height = std::min(m_bitmap.m_height, kSide);
}

void CEmblemRes::MakeBlank() {
    m_bitmap.Reset();
    m_bitmap.Create(kSide, kSide);
}
