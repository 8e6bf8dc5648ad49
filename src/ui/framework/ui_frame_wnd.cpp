#include "ui/framework/ui_frame_wnd.h"

#include <string>

#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/framework/skin_mgr.h"

namespace {

constexpr int kSysBoxTile = 14;

CBitmapRes* SysBoxBitmap(const char* name) {
    const std::string path = std::string(kUIFolder) + name;
    return CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(path.c_str()));
}

int WidthOf(const CBitmapRes* bitmap) { return bitmap != nullptr ? bitmap->GetWidth() : 0; }
int HeightOf(const CBitmapRes* bitmap) { return bitmap != nullptr ? bitmap->GetHeight() : 0; }

// Tiles of 14 pixels that cover `span` less the two corners; a remainder takes one more.
int TileCount(int span) {
    const int inner = span - 2 * kSysBoxTile;
    return inner / kSysBoxTile + (inner % kSysBoxTile != 0 ? 1 : 0);
}

} // namespace

bool UIFrameWnd::IsFrameWnd() { return true; }

void UIFrameWnd::DrawSysBox(int x, int y, int width, int height) {
    width = width == 0 ? m_w : width;
    height = height == 0 ? m_h : height;
    const int columns = TileCount(width);
    const int rows = TileCount(height);

    CBitmapRes* top = SysBoxBitmap("sysbox_mu.bmp");
    for (int i = 0; i < columns; ++i) {
        DrawBitmap(x + kSysBoxTile + kSysBoxTile * i, y, top, false);
    }
    DrawBitmap(x, y, SysBoxBitmap("sysbox_lu.bmp"), false);
    CBitmapRes* rightTop = SysBoxBitmap("sysbox_ru.bmp");
    DrawBitmap(x + width - WidthOf(rightTop), y, rightTop, false);

    CBitmapRes* left = SysBoxBitmap("sysbox_lm.bmp");
    CBitmapRes* right = SysBoxBitmap("sysbox_rm.bmp");
    for (int j = 0; j < rows; ++j) {
        DrawBitmap(x, y + kSysBoxTile + kSysBoxTile * j, left, false);
        DrawBitmap(x + width - WidthOf(right), y + kSysBoxTile + kSysBoxTile * j, right, false);
    }

    CBitmapRes* bottom = SysBoxBitmap("sysbox_md.bmp");
    for (int i = 0; i < columns; ++i) {
        DrawBitmap(x + kSysBoxTile + kSysBoxTile * i, y + height - HeightOf(bottom), bottom, false);
    }
    CBitmapRes* leftBottom = SysBoxBitmap("sysbox_ld.bmp");
    DrawBitmap(x, y + height - HeightOf(leftBottom), leftBottom, false);
    CBitmapRes* rightBottom = SysBoxBitmap("sysbox_rd.bmp");
    DrawBitmap(x + width - WidthOf(rightBottom), y + height - HeightOf(rightBottom), rightBottom, false);

    int red = 0;
    int green = 0;
    int blue = 0;
    g_skinMgr.GetColorChip(2, 2, red, green, blue);
    FillRect(x + kSysBoxTile, y + kSysBoxTile, width - 2 * kSysBoxTile, height - 2 * kSysBoxTile,
             static_cast<DWORD>(red | green << 8 | blue << 16));
}
