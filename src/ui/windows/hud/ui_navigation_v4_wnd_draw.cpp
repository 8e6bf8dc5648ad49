// The navigation window's drawing, its map view's clicks and the links it shares.
#include <cmath>
#include <string>
#include <vector>

#include "app/mouse.h"
#include "foundation/res_mgr.h"
#include "graphics/dc_bitmap.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/text_wrap.h"
#include "ui/controls/ui_bitmaps.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/paper_doll.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"

namespace {

// Paints the navigation window in one of four forms and turns clicks on its map view into chat
// links. OnDraw picks the form from the guide's state in g_naviMgr at each paint, so the drawing
// follows that state without a copy of its own. The full views share DrawMapImage, and the route
// view lays the path points and the player's mark over the same square. A button released on the
// map view goes from window pixels to a cell in MapViewCell, then to link text in MakeNaviLink,
// and InsertNaviLink finds the edit that receives it.
constexpr int kTitleMsg = 2221;
constexpr int kHintMsg = 3215;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kGrey = 0xCCCCCC;
constexpr DWORD kPathColor = 0xF0F00A;
constexpr DWORD kCrossColor = 0xFFAA2200;
constexpr DWORD kHintTint = 0x66FFFFFF;
constexpr int kHintWrap = 38;
constexpr int kAnimationMs = 1500;
// The map square of the map view, for clicks: its last pixel and the width it spans.
constexpr int kSquareLast = 269;
constexpr int kSquareBottom = 312;
// One less than the square's side of 266, so an offset of 265 pixels already reaches the full map
// size. MapViewCell divides by it to get cells per pixel.
constexpr float kClickSpan = 265.0f;
constexpr int kLinkOffMap = 1000;

// Names for g_TexMgr carry kUIFolder in front, while GetUIBitmap is given the name without it; the
// two helpers are not interchangeable.
std::string NaviPicture(const char* name) { return std::string(kUIFolder) + "navigation_interface3\\" + name; }

const CBitmapRes* NaviBitmap(const char* name) { return GetUIBitmap(std::string("navigation_interface3\\") + name); }

// An image with no width or height is refused as well as a null one, because the callers divide by
// these sizes to get their scales.
bool HasTexture(const CTexture* texture) {
    return texture != nullptr && texture->GetImageWidth() > 0 && texture->GetImageHeight() > 0;
}

} // namespace

// ---- Drawing ------------------------------------------------------------------------

void UINavigationV4Wnd::OnDraw() {
    if (g_naviMgr.windowFlag) {
        DrawMinimized();
        return;
    }
    const int title = DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    DrawBackground(title, 0, "");
    DrawButtonBar(0, 0, 1);
    FillRect(0, 43, kFullWidth, 1, kGrey);
    DrawBitmap(0, m_h - 24, NaviBitmap("bg_down.bmp"), false);
    // Page 1 alone is not enough for the route view: with another guideMode it falls through to
    // the search view, as does every page other than 2.
    if (g_naviMgr.guideMode == 2 && g_naviMgr.windowPage == 1) {
        DrawRouteView();
    } else if (g_naviMgr.windowPage == 2) {
        DrawMapView();
    } else {
        DrawSearchView();
    }
}

void UINavigationV4Wnd::DrawMinimized() {
    FillRoundBox(0, 0, kSmallWidth, kSmallHeight, kWhite);
    FillRoundBox(1, 17, 132, 43, 0);
    TextOut(3, 3, MsgStr(kTitleMsg), 0, 0, 12, 0, false);
    // The strip is gated by text 1 but prints texts 0 and 3, so without text 1 only the title and
    // the empty dark box remain.
    if (!g_naviMgr.routeTexts[1].empty()) {
        DrawBitmap(2, 18, NaviBitmap("ico_destination.bmp"), true);
        TextOut(5, 21, g_naviMgr.routeTexts[0].c_str(), 0, 0, 12, kWhite, true);
        TextOut(5, 40, g_naviMgr.routeTexts[3].c_str(), 0, 0, 12, kWhite, true);
    }
}

void UINavigationV4Wnd::DrawRouteView() {
    // The grey square is 270 wide at 1,44 and the picture 266 wide at 3,46, which leaves a grey
    // border of two pixels on each side. The order below matters: the path lies over the picture
    // and the player's mark over the path.
    FillRect(1, 44, 270, 270, kGrey);
    DrawMapImage(kSquareX, kSquareY, kSquareSide);
    TextOut(10, 48, g_naviMgr.routeTexts[2].c_str(), 0, 0, 12, kWhite, true);
    TextOut(10, 68, g_naviMgr.routeTexts[1].c_str(), 0, 0, 12, kWhite, true);
    DrawRoute(kSquareX, kSquareY, static_cast<float>(kSquareSide));
    DrawPlayerMark(kSquareX, kSquareY, static_cast<float>(kSquareSide));
    TextOut(10, m_h - 42, g_naviMgr.routeTexts[4].c_str(), 0, 0, 12, kWhite, true);
}

void UINavigationV4Wnd::DrawMapView() {
    FillRect(1, 44, 270, 270, kGrey);
    DrawMapImage(kSquareX, kSquareY, kSquareSide);
    const SNaviSearchResult selected = g_naviMgr.GetSelected();
    if (const CNavi_ObjectList* map = selected.EntryMap()) {
        TextOutOutline(9, 50, map->GetDisplayName().c_str(), 0, kWhite, 0, 0, 11, true);
        TextOutOutline(9, 65, map->GetName().c_str(), 0, kWhite, 0, 0, 11, true);
    }
    // m_hintTime is the moment the hint ends, on the timeGetTime clock, not the moment it began.
    // At its initial 0 no hint is drawn.
    if (timeGetTime() < m_hintTime) {
        DrawHint();
    }
    DrawCrossHair();
}

void UINavigationV4Wnd::DrawHint() {
    CTexture* back = g_TexMgr.GetTexture(NaviPicture("back.bmp").c_str(), 0);
    if (HasTexture(back) && m_dc != nullptr) {
        // The backing is stretched to 30 pixels high and to the window's width less 12 on both
        // sides: 248 pixels at the full width of 272.
        const float scaleX = static_cast<float>(m_w - 24) / static_cast<float>(back->GetImageWidth());
        const float scaleY = 30.0f / static_cast<float>(back->GetImageHeight());
        m_dc->DrawSprImageScaled(0, 0, m_w, m_h, back, back->GetImageWidth(), back->GetImageHeight(), scaleX, scaleY,
                                 kHintTint, false, 12, 272, 0, 0);
    }
    CTexture* mouse = g_TexMgr.GetTexture(NaviPicture("icon_mouse.bmp").c_str(), 0);
    if (HasTexture(mouse) && m_dc != nullptr) {
        m_dc->DrawSprImageScaled(0, 0, m_w, m_h, mouse, mouse->GetImageWidth(), mouse->GetImageHeight(), 1.0f, 1.0f,
                                 0xFFFFFFFF, false, 18, 277, 0, 0);
    }
    std::vector<std::string> lines;
    WrapTextByLength(MsgStr(kHintMsg), lines, kHintWrap);
    // Lines are 14 apart, so going up 7 per line centres the block on y 287, the middle of the
    // backing that runs from 272 to 302. Two lines start at 273 and 287, a single one at 280.
    int y = 287 - 7 * static_cast<int>(lines.size());
    for (const std::string& line : lines) {
        TextOutOutline(42, y, line.c_str(), 0, kWhite, 0, 0, 11, true);
        y += 14;
    }
}

void UINavigationV4Wnd::DrawCrossHair() {
    // The mouse position is on the same origin as the window's own m_x and m_y, so subtracting
    // them gives window coordinates, which FillRect needs.
    const int mx = g_mouse.GetXPos() - m_x;
    const int my = g_mouse.GetYPos() - m_y;
    // Each bar is tested on its own axis only: with the mouse beside the square but level with it,
    // the horizontal bar still shows and the vertical one does not.
    if (mx > kSquareX && mx < kSquareLast) {
        FillRect(mx, kSquareY, 2, kSquareSide, kCrossColor);
    }
    if (my > kSquareY && my < kSquareBottom) {
        FillRect(kSquareX, my, kSquareSide, 2, kCrossColor);
    }
}

void UINavigationV4Wnd::DrawSearchView() {
    FillRect(138, 44, 1, 270, kGrey);
    FillRect(139, 242, 132, 1, kGrey);
    DrawBitmap(5, 46, NaviBitmap("bg_dot.bmp"), false);
    const SNaviSearchResult target = g_naviMgr.GetSelected();
    const CBitmapRes* background = GetUIBitmap("Anibackground.bmp");
    // Kinds 2 and 3 show a figure and a small map; other kinds, or a target without an entry, get
    // the larger 100-pixel map instead.
    if (target.kind == 2 && target.entry != nullptr) {
        DrawTargetLook(147, 45, 116, 116, background);
        // The 40-pixel map overlaps the lower right corner of the 116-pixel figure box, so it has
        // to be drawn after the figure.
        DrawMapImage(227, 120, 40);
    } else if (target.kind == 3 && target.entry != nullptr) {
        DrawActMotionFit(g_naviMgr.previewSprite, g_naviMgr.previewAct, 147, 45, 116, 116, kAnimationMs, true,
                         background);
        DrawMapImage(227, 120, 40);
    } else {
        DrawMapImage(155, 60, 100);
    }
}

void UINavigationV4Wnd::DrawMapImage(int x, int y, int size) {
    CTexture* picture = g_naviMgr.previewPicture;
    if (!HasTexture(picture) || m_dc == nullptr) {
        return;
    }
    // Black goes under the picture so that parts it leaves uncovered do not show the view's
    // background. Without a usable picture the method has already returned and that background
    // stays.
    FillRect(x, y, size, size, 0);
    // One scale, taken from the width, serves both directions and keeps the proportions. Only a
    // square picture therefore fills the square exactly: a picture 532 wide in a square of 266 is
    // drawn at half size.
    const float scale = static_cast<float>(size) / static_cast<float>(picture->GetImageWidth());
    m_dc->DrawSprImageScaled(0, 0, m_w, m_h, picture, picture->GetImageWidth(), picture->GetImageHeight(), scale, scale,
                             0xFFFFFFFF, false, x, y, 0, 0);
}

// The guide computes its path points on its own picture size: they scale by side / that.
void UINavigationV4Wnd::DrawRoute(int x, int y, float size) {
    const std::vector<std::pair<int, int>>& points = g_naviMgr.pathPixels;
    if (points.empty()) {
        return;
    }
    // At half the guide's picture size s is 0.5, so with x 3 and y 46 the point 100,40 becomes a
    // dot at 53,66. The offset is added before the cut to whole pixels.
    const float s = size / static_cast<float>(CNaviMgr::kPictureSize);
    for (const auto& [px, py] : points) {
        FillRect(static_cast<int>(static_cast<float>(px) * s + static_cast<float>(x)),
                 static_cast<int>(static_cast<float>(py) * s + static_cast<float>(y)), 2, 2, kPathColor);
    }
    // The last point is the route's end and takes the flag picture, shifted 8 left and 21 up from
    // the point. points.back() is valid only because an empty path returned above.
    const auto [lx, ly] = points.back();
    DrawBitmap(static_cast<int>(static_cast<float>(lx) * s + static_cast<float>(x - 8)),
               static_cast<int>(static_cast<float>(ly) * s + static_cast<float>(y - 21)),
               NaviBitmap("ico_destination.bmp"), true);
}

bool UINavigationV4Wnd::DrawPlayerMark(int x, int y, float size) {
    int cellX = 0;
    int cellY = 0;
    if (!NaviGetPlayerCell(cellX, cellY)) {
        return false;
    }
    // MapToImage is given the side of the drawn square, so its result needs only x and y added,
    // unlike the path points, which DrawRoute scales itself. The 9 and 17 shift the icon left and
    // up from the player's spot.
    const auto [px, py] = g_naviMgr.MapToImage(NaviPlayerMapName(), cellX, cellY, static_cast<int>(size));
    DrawBitmap(px + x - 9, py + y - 17, NaviBitmap("ico_location.bmp"), true);
    return true;
}

// A character's look: the layered figure of the equipment window built from the nine
// look values of its navigation record (job, sex, body palette, head, head palette, top,
// middle and lower gear, garment), standing still on its first motion. Job 0 has no
// figure: its animated preview sprite is shown instead.
void UINavigationV4Wnd::DrawTargetLook(int x, int y, int width, int height, const CBitmapRes* background) {
    const SNaviSearchResult selected = g_naviMgr.GetSelected();
    if (selected.entry == nullptr || selected.kind != 2) {
        return;
    }
    // The look values may be read only after the check above, as Object() is used here for a kind
    // 2 result with an entry.
    const int* look = selected.Object()->GetPickValues();
    const int job = look[0];
    if (job == 0) {
        DrawActMotionFit(g_naviMgr.previewSprite, g_naviMgr.previewAct, x, y, width, height, kAnimationMs, true,
                         background);
        return;
    }
    const SPaperDollView view = MakeTargetLookView(look);
    CResMgr& resources = CResMgr::GetInstance();
    const auto* bodyAct = resources.GetAs<CActRes>(view.actionPaths[SPaperDollView::kBody].c_str());
    const auto* bodySpr = resources.GetAs<CSprRes>(view.spritePaths[SPaperDollView::kBody].c_str());
    // Motion 0,0 of the body serves only to find where the figure stands in the box; the scale
    // that comes with it is not used for drawing.
    const CActMotion* first = bodyAct != nullptr ? bodyAct->GetMotion(0, 0) : nullptr;
    int ox = 0;
    int oy = 0;
    float scale = 1.0f;
    // If the body's action, sprite or fit is not available, nothing is drawn, not even the
    // background, since its place depends on ox and oy.
    if (first == nullptr || bodySpr == nullptr || !FitMotionInBox(*first, *bodySpr, width, height, ox, oy, scale)) {
        return;
    }
    // The figure is drawn at its own size, a little lower than the fit puts it.
    oy += 10;
    // The background is centred on the figure's own origin rather than on the box, so it follows
    // the fit and the shift of 10 above.
    if (background != nullptr) {
        DrawBitmap(x + ox - background->GetWidth() / 2, y + oy - background->GetHeight() / 2, background, true);
    }
    // The garment, look[8], is not part of the view and is drawn separately. It comes before the
    // figure so that the figure covers it.
    DrawRobeSprite(job, view.sex, look[8], x + ox, y + oy, false, 0, 0);
    POINT headOffset{0, 0};
    DrawPaperDoll(*this, view, x + ox, y + oy, PaperDollTarget::Surface, 1.0f, headOffset);
}

SPaperDollView UINavigationV4Wnd::MakeTargetLookView(const int* look) {
    SPaperDollView view;
    const int job = look[0];
    const int sex = look[1];
    view.job = job;
    view.sex = sex;
    view.actionPaths[SPaperDollView::kBody] = g_gameState.GetResPathG(0, job, sex, 0);
    view.spritePaths[SPaperDollView::kBody] = g_gameState.GetResPathG(1, job, sex, 0);
    // head is loaded again from the record before each path call, so every path starts from the
    // recorded head whatever a call does to its argument.
    int head = look[3];
    view.actionPaths[SPaperDollView::kHead] = g_gameState.GetResPathD(0, job, sex, head);
    head = look[3];
    view.spritePaths[SPaperDollView::kHead] = g_gameState.GetResPathD(1, job, sex, head);
    view.bodyPalette = look[2];
    view.headPalette = look[4];
    // Palette 0 means no palette of its own: the number is stored, but the path stays as the view
    // was created.
    if (view.bodyPalette > 0) {
        view.bodyPalettePath = g_gameState.GetResPathB(job, sex, view.bodyPalette, 0, 0);
    }
    if (view.headPalette > 0) {
        view.headPalettePath = g_gameState.GetResPathE(look[3], job, sex, view.headPalette);
    }
    // The figure's gear layers are middle, top and lower; the record lists top, middle, lower.
    const int gears[3] = {look[6], look[5], look[7]};
    // Slot i of gearIds and layer kMiddleGear + i belong together, so the three gear layers must
    // stay consecutive in the view. A top gear in look[5] lands in gearIds[1] and layer
    // kMiddleGear + 1. A gear of 0 gets no paths.
    for (int i = 0; i < 3; ++i) {
        view.gearIds[i] = gears[i];
        if (gears[i] != 0) {
            head = look[3];
            view.actionPaths[SPaperDollView::kMiddleGear + i] = g_gameState.GetResPathA(0, job, sex, head, gears[i]);
            head = look[3];
            view.spritePaths[SPaperDollView::kMiddleGear + i] = g_gameState.GetResPathA(1, job, sex, head, gears[i]);
        }
    }
    return view;
}

// ---- Map view and links -------------------------------------------------------------

bool UINavigationV4Wnd::MapViewCell(int x, int y, int width, int height, int& cellX, int& cellY) {
    // Both ends are included, so offsets run from 0 to 266. Outside them the cell outputs are left
    // untouched.
    if (x < kSquareX || x > kSquareLast || y < kSquareY || y > kSquareBottom) {
        return false;
    }
    // The longer side of the map fills the square. For a map of 200 x 100 cells, m is 200 and s
    // about 0.755 cells per pixel.
    const float m = static_cast<float>(std::max(width, height));
    const float s = m / kClickSpan;
    // The shorter side is centred, leaving equal empty bands of half the difference, here 50 cells
    // above and below the map. Only one of the two offsets can be other than 0.
    const int off = static_cast<int>(std::fabs(static_cast<float>(width - height) * 0.5f));
    const int offX = width <= height ? off : 0;
    const int offY = width > height ? off : 0;
    cellX = static_cast<int>(static_cast<float>(x - kSquareX) * s - static_cast<float>(offX));
    // Pixels count downwards and cells upwards, hence the subtraction from m. On the 200 x 100
    // map, a click at 135,178 is 132 pixels in on both axes and gives cell 99,50.
    cellY = static_cast<int>(m - static_cast<float>(y - kSquareY) * s - static_cast<float>(offY));
    // Clicks in the empty bands fail here: at y 50 the same map gives cellY 146, above its height
    // of 100. Values equal to width or height are accepted, which lets the square's far edges
    // count.
    return cellX >= 0 && cellX <= width && cellY >= 0 && cellY <= height;
}

void UINavigationV4Wnd::OnLBtnUp(int x, int y) {
    UIFrameWnd::OnLBtnUp(x, y);
    // The minimised strip is tested first because windowPage keeps its value behind it; a click on
    // the strip must not share a cell.
    if (g_naviMgr.windowFlag) {
        SetTargetAlpha(153);
        return;
    }
    if (g_naviMgr.windowPage != 2) {
        return;
    }
    const CNavi_ObjectList* map = g_naviMgr.GetSelected().EntryMap();
    if (map == nullptr) {
        return;
    }
    int cellX = 0;
    int cellY = 0;
    if (MapViewCell(x, y, map->GetWidth(), map->GetHeight(), cellX, cellY)) {
        InsertNaviLink(map->GetName(), cellX, cellY);
    }
}

std::string UINavigationV4Wnd::MakeNaviLink(const std::string& mapName, int x, int y) {
    // The negative test comes before the conversion to unsigned, which would turn -1 into a huge
    // number. Name and both codes follow each other without separators.
    const auto code = [](int value) {
        return CTagMgr::EncodeBase62(static_cast<std::uint32_t>(value < 0 ? kLinkOffMap : value));
    };
    return "<NAVIL>" + mapName + code(x) + code(y) + "</NAVIL>";
}

void UINavigationV4Wnd::InsertNaviLink(const std::string& mapName, int x, int y) {
    const std::string link = MakeNaviLink(mapName, x, y);
    UIWindowHooks* chat = HooksOf(g_windowMgr.GetWindow(WID_NEWCHATWND));
    UIWindow* input = chat != nullptr ? chat->GetChatInputLine() : nullptr;
    UIWindow* focus = g_windowMgr.GetFocus();
    // With no focus, or with the focus in the search field, the link is steered to the chat: an
    // active chat input gets the focus, otherwise the chat is asked to open it. Another edit that
    // has the focus keeps it and receives the link. A null focus ends in this branch, so the
    // comparison with input below never matches two nulls.
    if (focus == nullptr || focus == m_searchEdit) {
        if (g_windowMgr.IsChatInputActive()) {
            if (input != nullptr) {
                g_windowMgr.SetFocus(input);
            }
        } else if (chat != nullptr) {
            chat->OpenChatInput();
        }
    } else if (focus == input && !g_windowMgr.IsChatInputActive() && chat != nullptr) {
        chat->OpenChatInput();
    }
    // The link never goes into the search field, even when no chat input took the focus.
    if (UIWindow* target = g_windowMgr.GetFocus(); target != nullptr && target != m_searchEdit) {
        target->SendMsg(nullptr, UIM_INSERTNAVILINK, reinterpret_cast<std::intptr_t>(link.c_str()), 0, 0, 0);
    }
}
