/*
 * Fetches interface pictures as typed entries of the resource manager and measures them, counting
 * a null picture as 0 wide and 0 high so that callers can measure before checking the load.
 */
#include "ui/controls/ui_bitmaps.h"

#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"

CBitmapRes* GetUIBitmap(const std::string& name) {
    const std::string path = std::string(kUIFolder) + name;
    return CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(path.c_str()));
}

CBitmapRes* GetBitmapByPath(const std::string& path) {
    return path.empty() ? nullptr : CResMgr::GetInstance().GetAs<CBitmapRes>(path.c_str());
}

int BitmapWidth(const CBitmapRes* bitmap) { return bitmap != nullptr ? bitmap->GetWidth() : 0; }

int BitmapHeight(const CBitmapRes* bitmap) { return bitmap != nullptr ? bitmap->GetHeight() : 0; }
