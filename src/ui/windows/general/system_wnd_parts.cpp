/*
 * Supplies the face, text area and choice buttons from which message windows are put together. A
 * window adds its viewer once while being built, keeps the returned pointer, and passes it to
 * ShowMsgText whenever the text changes.
 */
#include "ui/windows/general/system_wnd_parts.h"

#include <cstdint>

#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kTextX = 10;
constexpr int kTextY = 22;
constexpr int kTextSideSpace = 20;
constexpr int kTextBottomSpace = 55;
constexpr int kLineChars = 38;
// The face shows through the text.
constexpr int kSeeThrough = 1;

} // namespace

std::string MsgBoxFacePath() { return UIFile("win_msgbox.bmp"); }

void DrawMsgBoxFace(UIFrameWnd& window) {
    const std::string path = MsgBoxFacePath();
    // The face is looked up again on every draw, so no pointer to the bitmap is held between
    // draws.
    const CBitmapRes* face = CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(path.c_str()));
    if (face != nullptr) {
        window.DrawBitmap(0, 0, face, false);
    }
}

UITextViewer* AddMsgTextViewer(UIFrameWnd& window, int width, int height) {
    auto* viewer = new UITextViewer();
    viewer->Setup(kTextX, kTextY, width - kTextSideSpace, height - kTextBottomSpace, kSeeThrough);
    int red = 0;
    int green = 0;
    int blue = 0;
    g_skinMgr.GetColorChip(2, 2, red, green, blue);
    // COLORREF keeps red in the lowest byte, then green, then blue. Red 0x12, green 0x34 and blue
    // 0x56 give 0xFF563412, with the top byte set to 0xFF. The masks stop an oversized component
    // from spilling into its neighbour.
    viewer->m_textColor = static_cast<COLORREF>(red & 0xFF) | static_cast<COLORREF>(green & 0xFF) << 8 |
                          static_cast<COLORREF>(blue & 0xFF) << 16 | 0xFF000000u;
    window.AddChild(viewer);
    return viewer;
}

void ShowMsgText(UITextViewer* viewer, const char* text) {
    // A window may call this before its viewer exists; the call then has no effect.
    if (viewer == nullptr) {
        return;
    }
    viewer->ClearItems();
    if (text != nullptr) {
        viewer->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text), kLineChars, 0, 0);
    }
    viewer->Invalidate();
}

void AddChoiceButton(UIFrameWnd& window, const char* base, int x, int y, int id) {
    const std::string path = UIFile(base);
    AddStateButton3(window, path + "a.bmp", path + "b.bmp", path + "c.bmp", x, y, id);
}
