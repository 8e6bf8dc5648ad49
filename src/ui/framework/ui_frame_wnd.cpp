/*
 * Lets a window be dragged with the left button, snapping it and any windows grouped with it, and
 * supplies drawing helpers for item icons, boxes, money, shortened text and sprites. A press takes
 * the capture and stores the mouse and window positions; each move computes the new place from
 * those stored values, and the release ends the drag and updates docking. The id of the dragged
 * window is shared by all frame windows, so it has to be cleared when a drag ends or its window is
 * destroyed. The drawing helpers do not depend on the drag state.
 */
#include "ui/framework/ui_frame_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "gamedata/item_record.h"
#include "graphics/dc_bitmap.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "locale/ui_path.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text_probe.h"
#include "ui/framework/ui_text_walk.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// The window whose drag is in progress, -1 when none.
int g_dragWindowId = -1;

constexpr DWORD kDragAlpha = 128;
constexpr DWORD kOpaque = 255;
constexpr int kWindowKindFrame = 1;
constexpr int kSysTile = 14;
constexpr DWORD kBlack = 0x000000;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr int kCountFont = 0;
constexpr int kCountSize = 11;
constexpr int kMoneyFont = 0;
constexpr int kMoneySize = 12;
constexpr float kQuadDepth = 0.000001f;
constexpr float kQuadRhw = 0.999999f;
constexpr DWORD kQuadSpecular = 0xFF000000;

// "유저인터페이스\basic_interface\itemwin_mid.bmp" and the system box pieces.
const std::string kItemSlotBg = std::string(kUIFolder) + "basic_interface\\itemwin_mid.bmp";
const std::string kSysBox = std::string(kUIFolder) + "sysbox_";

const CBitmapRes* UIBitmap(const std::string& path) {
    return CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(path.c_str()));
}

const CBitmapRes* SysBoxPiece(const char* suffix) { return UIBitmap(kSysBox + suffix + ".bmp"); }

// n = (length - 28) / 14, plus 1 for a remainder; none for a side too short.
int SysTileCount(int length) {
    // A length of 100 leaves 72 between the two 14-pixel corners, which makes 5 whole tiles and a
    // remainder, so 6.
    const int inner = length - 2 * kSysTile;
    return std::max(0, inner / kSysTile + (inner % kSysTile != 0 ? 1 : 0));
}

} // namespace

MoneyColour GetMoneyColor(std::int64_t amount) {
    struct Row {
        std::int64_t from;
        MoneyColour colour;
    };
    // Must stay sorted from the highest threshold down, because the first row reached wins: 25000
    // passes over the rows from 1000000000 to 100000 and takes the one for 10000. Amounts below
    // 10, negative ones included, fall through to the colours after the loop.
    static constexpr Row kRows[] = {
        {1000000000, {0x7F00FF, 0xFF}},
        {100000000, {0x64C8C8, 0x000000}},
        {10000000, {0xFF, MoneyColour::kNoColour}},
        {1000000, {0xFF00, 0x000000}},
        {100000, {0xFF0000, MoneyColour::kNoColour}},
        {10000, {0xFF1EFF, MoneyColour::kNoColour}},
        {1000, {0xFFFF, 0xFF}},
        {100, {0xFFFF00, 0xFF0000}},
        {10, {0xC800C8, 0xFF0000}},
    };
    for (const Row& row : kRows) {
        if (amount >= row.from) {
            return row.colour;
        }
    }
    return {0xFFFF00, 0x000000};
}

// Finds the box around all clips of the motion, then the scale and origin that place it in the
// given area. The longer side of the box alone decides the scale, which shrinks but never
// enlarges. A box 40 wide and 100 high with its corner at (-20, -80), put in 30 by 50, gets scale
// 0.5 and origin (15, 40): 10 plus 5 for centring, and 40. When the answer is false the three
// outputs are untouched.
bool FitMotionInBox(const CActMotion& motion, const CSprRes& sprite, int width, int height, int& originX, int& originY,
                    float& scale) {
    if (width == 0 || height == 0 || motion.clipCount <= 0) {
        return false;
    }
    bool any = false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < motion.clipCount; ++i) {
        const CActClip& clip = motion.GetClip(i);
        const CSprImage* image = clip.spriteIndex >= 0 ? sprite.GetSprite(clip.spriteType, clip.spriteIndex) : nullptr;
        if (image == nullptr) {
            // Only a missing first image rejects the motion; later gaps are skipped. Past the loop
            // there is thus at least one measured clip.
            if (i == 0) {
                return false;
            }
            continue;
        }
        const int l = static_cast<int>(clip.x * clip.xZoom);
        const int t = static_cast<int>(clip.y * clip.yZoom);
        const int r = l + static_cast<int>(image->GetFullWidth() * clip.xZoom);
        const int b = t + static_cast<int>(image->GetFullHeight() * clip.yZoom);
        // The first clip sets the edges outright. Taking the minimum and maximum against the
        // initial zeros would pull the point (0, 0) into every box.
        left = any ? std::min(left, l) : l;
        top = any ? std::min(top, t) : t;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    const int boxWidth = right - left;
    const int boxHeight = bottom - top;
    const bool vertical = boxWidth < boxHeight;
    if (vertical) {
        scale = height < boxHeight ? static_cast<float>(height) / static_cast<float>(boxHeight) : 1.0f;
    } else {
        scale = width < boxWidth ? static_cast<float>(width) / static_cast<float>(boxWidth) : 1.0f;
    }
    // The exact comparison works because the scale is the literal 1.0f when nothing has to shrink.
    // Both axes are centred here; in the shrunk case the deciding side already fills the area, so
    // only the other one is.
    if (scale == 1.0f) {
        originX = -left + (width - boxWidth) / 2;
        originY = -top + (height - boxHeight) / 2;
        return true;
    }
    originX = static_cast<int>(-left * scale);
    originY = static_cast<int>(-top * scale);
    if (vertical) {
        originX += static_cast<int>((width - boxWidth * scale) / 2);
    } else {
        originY += static_cast<int>((height - boxHeight * scale) / 2);
    }
    return true;
}

// Derives the frame from the system clock, with no start time kept, so animations of equal length
// and period run in step. With 8 motions over 1000 ms, a clock of 2300 gives 300 * 0.008 = 2.4,
// hence frame 2.
int PickAnimFrame(int motionCount, int periodMs) {
    if (periodMs < 1 || motionCount < 1) {
        return 0;
    }
    const float frame = static_cast<float>(timeGetTime() % static_cast<DWORD>(periodMs)) *
                        (static_cast<float>(motionCount) / static_cast<float>(periodMs));
    // Float rounding near the end of a period could reach motionCount, which would index past the
    // last motion.
    return std::clamp(static_cast<int>(frame), 0, motionCount - 1);
}

UIFrameWnd::UIFrameWnd(int renderMode) : UIWindow(renderMode), m_defaultCmdId(WID_NONE), m_cancelCmdId(WID_NONE) {}

UIFrameWnd::~UIFrameWnd() {
    // The drag of a window that goes ends with it.
    if (m_dragging && g_dragWindowId == m_id) {
        g_dragWindowId = -1;
    }
    // The snap manager is handed window pointers, so this one is taken out before it goes stale.
    g_snapMgr.RemoveWindow(this);
}

bool UIFrameWnd::IsFrameWnd() { return true; }

void UIFrameWnd::ResetDragWindowId() { g_dragWindowId = -1; }

bool UIFrameWnd::HoldsCapture() const { return g_windowMgr.GetCapture() == this; }

// The final position can differ from the one asked for, since OnMoved adds the snap offset to it.
void UIFrameWnd::Move(int x, int y) {
    m_x = x;
    m_y = y;
    OnMoved();
}

void UIFrameWnd::OnMoved() {
    int dx = 0;
    int dy = 0;
    g_windowMgr.GetSnapOffset(this, dx, dy, 0);
    m_x += dx;
    m_y += dy;
    // Comes after the correction so that the snap rectangle is refreshed from the final position.
    g_windowMgr.UpdateSnapRect(this);
}

void UIFrameWnd::SaveDragOrigin() {
    m_dragOriginX = m_x;
    m_dragOriginY = m_y;
}

// Counts from the stored origin, not the current position, so repeated calls in one drag don't add
// up: from 100, a dx of 5 and then 8 ends at 108.
void UIFrameWnd::DragMoveBy(int dx, int dy) {
    m_x = m_dragOriginX + dx;
    m_y = m_dragOriginY + dy;
}

void UIFrameWnd::OnLBtnDown(int x, int y) {
    if (m_id != g_dragWindowId) {
        g_windowMgr.TouchWindowId(m_id);
        g_dragWindowId = m_id;
    }
    g_windowMgr.SetCapture(this);
    int screenX = x;
    int screenY = y;
    // The drag is measured in global coordinates, because window-relative ones would shift as the
    // window itself moves.
    GetGlobalCoor(screenX, screenY);
    m_dragMouseX = screenX;
    m_dragMouseY = screenY;
    SaveDragOrigin();
    m_dragging = true;
    SetTargetAlpha(kDragAlpha);
    // The other windows of the group need origins from the same moment, as MoveGroupBy is later
    // given the whole distance since the press.
    g_snapMgr.SaveGroupDragOrigins(this);
}

void UIFrameWnd::OnMouseMove(int x, int y) {
    if (!HoldsCapture()) {
        return;
    }
    int screenX = x;
    int screenY = y;
    GetGlobalCoor(screenX, screenY);
    const int dx = screenX - m_dragMouseX;
    const int dy = screenY - m_dragMouseY;
    // A window unknown to the snap manager moves alone, and Move does its snapping. The rest of
    // the method handles a grouped one.
    if (!g_snapMgr.HasWindow(this)) {
        Move(m_dragOriginX + dx, m_dragOriginY + dy);
        return;
    }
    // Puts the window at its unsnapped place first, so that the snap offset is worked out from
    // there and not from the previous move's corrected position.
    DragMoveBy(dx, dy);
    int sx = 0;
    int sy = 0;
    g_windowMgr.GetSnapOffset(this, sx, sy, 0);
    int gx = dx;
    int gy = dy;
    g_snapMgr.GetGroupSnapOffset(this, gx, gy);
    // Each axis takes the larger correction of the two, and the group's on a tie: gx 0 with sx 6
    // gives 6, gx -4 with sx 3 gives -4.
    const int fx = std::abs(gx) < std::abs(sx) ? sx : gx;
    const int fy = std::abs(gy) < std::abs(sy) ? sy : gy;
    DragMoveBy(dx + fx, dy + fy);
    g_windowMgr.UpdateSnapRect(this);
    // The group gets the same total as this window, correction included, which keeps the distances
    // within it unchanged.
    g_snapMgr.MoveGroupBy(this, dx + fx, dy + fy);
}

void UIFrameWnd::OnMouseHover(int, int) {}

// Leaves the mouse capture alone; OnLBtnUp releases it separately.
void UIFrameWnd::EndDrag() {
    m_dragging = false;
    g_dragWindowId = -1;
    SetTargetAlpha(kOpaque);
}

void UIFrameWnd::OnLBtnUp(int, int) {
    if (!HoldsCapture()) {
        return;
    }
    EndDrag();
    g_windowMgr.ReleaseCapture();
    // Docking is settled once, at the release, when the window has reached its last position.
    g_snapMgr.UpdateDocking(this);
}

int UIFrameWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: return SendDefaultOrCancelCommand(message);
    // Link clicks stop here and are not passed to the base class.
    case UIM_LINKCLICK: return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}

std::vector<BYTE> UIFrameWnd::MakeSnapshot() { return {}; }

int UIFrameWnd::GetWindowKind() { return kWindowKindFrame; }

// ---- drawing helpers ----

const CBitmapRes* UIFrameWnd::DrawItemIconByName(int x, int y, const char* itemIdText, bool identified) {
    if (itemIdText == nullptr) {
        return nullptr;
    }
    const std::string path = g_gameState.GetItemBmpPath(itemIdText, identified);
    const CBitmapRes* bitmap = CResMgr::GetInstance().GetAs<CBitmapRes>(path.c_str());
    if (bitmap != nullptr) {
        DrawBitmap(x, y, bitmap, true);
    }
    // Null tells the caller that nothing was drawn, either for lack of an id text or because the
    // bitmap was not obtained.
    return bitmap;
}

const CBitmapRes* UIFrameWnd::DrawItemIcon(int x, int y, const SItemRecord& item, bool identified) {
    const std::string id = std::to_string(item.GetItemId());
    // Either source is enough: the record's own mark or the caller's flag selects the identified
    // icon.
    return DrawItemIconByName(x, y, id.c_str(), item.identified != 0 || identified);
}

void UIFrameWnd::DrawItemIconWithCount(int x, int y, const SItemRecord& item, bool identified, bool compact) {
    DrawItemIcon(x, y, item, identified);
    // Counts of 0 and -1 show the icon without a number.
    if (item.count == 0 || item.count == -1) {
        return;
    }
    const std::string count = std::to_string(item.count);
    if (compact) {
        TextOut(x + 16, y + 20, count.c_str(), 0, kCountFont, kCountSize, kBlack);
        return;
    }
    // Numbers of four or more digits start at the icon's left edge to gain room; shorter ones are
    // moved 14 pixels to the right.
    const int left = item.count < 1000 ? x + 14 : x;
    const POINT outline[] = {{left + 1, y + 15}, {left - 1, y + 15}, {left, y + 16}, {left, y + 14}};
    for (const POINT& at : outline) {
        TextOut(at.x, at.y, count.c_str(), 0, kCountFont, kCountSize, kWhite);
    }
    // Has to follow the four white copies, each one pixel off, which then remain visible only as
    // an outline.
    TextOut(left, y + 15, count.c_str(), 0, kCountFont, kCountSize, kBlack);
}

void UIFrameWnd::DrawItemSlotBg(int x, int y) { DrawBitmap(x, y, UIBitmap(kItemSlotBg), false); }

void UIFrameWnd::DrawSysBox(int x, int y, int width, int height) {
    // Zero stands for the window's own size, separately for each side.
    width = width == 0 ? m_w : width;
    height = height == 0 ? m_h : height;
    const int across = SysTileCount(width);
    const int down = SysTileCount(height);
    const CBitmapRes* topMid = SysBoxPiece("mu");
    const CBitmapRes* bottomMid = SysBoxPiece("md");
    const CBitmapRes* leftMid = SysBoxPiece("lm");
    const CBitmapRes* rightMid = SysBoxPiece("rm");
    const CBitmapRes* rightTop = SysBoxPiece("ru");
    const CBitmapRes* leftBottom = SysBoxPiece("ld");
    const CBitmapRes* rightBottom = SysBoxPiece("rd");
    // A missing piece is left out: without it there is no size to place it by.
    for (int i = 0; i < across; ++i) {
        DrawBitmap(x + kSysTile + kSysTile * i, y, topMid, false);
        if (bottomMid != nullptr) {
            DrawBitmap(x + kSysTile + kSysTile * i, y + height - bottomMid->GetHeight(), bottomMid, false);
        }
    }
    // Corners come after the edge tiles because a rounded-up tile count runs too far: at width 100
    // six tiles reach from 14 to 98, past the inner end at 86, and the right corner is drawn over
    // the excess. The bottom corners follow the side tiles for the same reason.
    DrawBitmap(x, y, SysBoxPiece("lu"), false);
    if (rightTop != nullptr) {
        DrawBitmap(x + width - rightTop->GetWidth(), y, rightTop, false);
    }
    for (int j = 0; j < down; ++j) {
        DrawBitmap(x, y + kSysTile + kSysTile * j, leftMid, false);
        if (rightMid != nullptr) {
            DrawBitmap(x + width - rightMid->GetWidth(), y + kSysTile + kSysTile * j, rightMid, false);
        }
    }
    if (leftBottom != nullptr) {
        DrawBitmap(x, y + height - leftBottom->GetHeight(), leftBottom, false);
    }
    if (rightBottom != nullptr) {
        DrawBitmap(x + width - rightBottom->GetWidth(), y + height - rightBottom->GetHeight(), rightBottom, false);
    }
    int red = 0;
    int green = 0;
    int blue = 0;
    g_skinMgr.GetColorChip(2, 2, red, green, blue);
    // Packs red into the lowest byte, so red 0x10, green 0x20 and blue 0x30 become 0x302010.
    const DWORD fill =
        static_cast<DWORD>(red & 0xFF) | static_cast<DWORD>(green & 0xFF) << 8 | static_cast<DWORD>(blue & 0xFF) << 16;
    FillRect(x + kSysTile, y + kSysTile, width - 2 * kSysTile, height - 2 * kSysTile, fill);
}

// The amount only picks the colours. The text is drawn as given, so the caller has to format it to
// match.
void UIFrameWnd::DrawMoney(std::int64_t amount, std::string text, int x, int y) {
    const MoneyColour colour = GetMoneyColor(amount);
    TextOut(x, y, text.c_str(), 0, kMoneyFont, kMoneySize, colour.first);
    if (colour.second != MoneyColour::kNoColour) {
        // The second colour lies on top, one pixel to the left, leaving the first visible as an
        // edge on the right.
        TextOut(x - 1, y, text.c_str(), 0, kMoneyFont, kMoneySize, colour.second);
    }
}

// Returns the caller's own pointer when the text fits, otherwise one into m_ellipsis. That one is
// valid only until the next shortening by this window, so two results must not be held together.
const char* UIFrameWnd::EllipsizeText(const char* text, int maxWidth, int fontKind, int size, bool bold) {
    if (text == nullptr) {
        return nullptr;
    }
    std::string shown = EllipsizeToWidth(text, maxWidth, fontKind, size, bold);
    if (shown == text) {
        return text;
    }
    m_ellipsis = std::move(shown);
    return m_ellipsis.c_str();
}

std::string UIFrameWnd::EllipsizeToWidth(const std::string& text, int maxWidth, int fontKind, int size, bool bold) {
    if (GetTextWidth(text.c_str(), 0, fontKind, size, bold) <= maxWidth) {
        return text;
    }
    NotifyUITextShortened(text.c_str(), maxWidth);
    // Room for the dots is set aside first. With a maximum of 50, dots 9 wide and characters of
    // 12, the limit is 41: three characters fit, and the result is 45 wide.
    const int limit = maxWidth - GetTextWidth("...", 0, fontKind, size, bold);
    const char* begin = text.c_str();
    int sum = 0;
    const char* end = begin;
    for (const char* c = begin; *c != '\0';) {
        // Advancing by whole characters keeps a multi-byte one from being cut in half.
        const char* next = uitext::NextChar(c);
        const int charWidth = GetTextWidth(c, static_cast<int>(next - c), fontKind, size, bold);
        if (sum + charWidth > limit) {
            break;
        }
        sum += charWidth;
        end = next;
        c = next;
    }
    // If not even the first character fits beside the dots, the whole text is returned, wider than
    // asked.
    return end == begin ? text : std::string(begin, end) + "...";
}

std::string UIFrameWnd::EllipsizeTextW(const std::string& text, int maxWidth, int fontKind, int size, bool bold) {
    return EllipsizeWide(text, maxWidth, fontKind, size, bold);
}

void UIFrameWnd::DrawTexturedRect(int x, int y, const void*, const void*, const CSprImage* image, const CActClip& clip,
                                  float scale, float angle, DWORD colour, const DWORD* palette) {
    if (image == nullptr || g_renderer == nullptr) {
        return;
    }
    CTexture* texture = nullptr;
    CTexRect uv{0.0f, 0.0f, 0.0f, 0.0f};
    if (image->texture != nullptr) {
        texture = image->texture;
        const float textureWidth = static_cast<float>(texture->GetWidth());
        const float textureHeight = static_cast<float>(texture->GetHeight());
        // The image may fill only part of its texture: 48 pixels in a texture 64 wide end at u
        // 0.75.
        uv.u1 = textureWidth > 0.0f ? static_cast<float>(image->width) / textureWidth : 0.0f;
        uv.v1 = textureHeight > 0.0f ? static_cast<float>(image->height) / textureHeight : 0.0f;
    } else {
        // The palette belongs to the lookup, since the same image has different pixels under
        // another one. A miss creates the entry, and both calls fill in the uv range.
        texture = g_renderer->FindCachedSpriteImage(image, palette, &uv);
        if (texture == nullptr) {
            texture = g_renderer->CacheSpriteImage(image, palette, &uv);
        }
    }
    const float anchorX = static_cast<float>(x + m_x);
    const float anchorY = static_cast<float>(y + m_y);
    float left = static_cast<float>(clip.x);
    float top = static_cast<float>(clip.y);
    // A halfWidth of 1 doubles the width: 40 pixels with clip.x at -40 reach to 80 - 40 - 1 = 39.
    // The height works the same way.
    float right = static_cast<float>(image->width * (image->halfWidth + 1) + clip.x - 1);
    float bottom = static_cast<float>(image->height * (image->halfHeight + 1) + clip.y - 1);
    left *= scale * clip.xZoom;
    right *= scale * clip.xZoom;
    top *= scale * clip.yZoom;
    bottom *= scale * clip.yZoom;
    if ((clip.mirror & 1) != 0) {
        // Swapping the edges while the texture coordinates stay put flips the picture within the
        // same rectangle.
        std::swap(left, right);
    }
    float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    const int degrees = static_cast<int>(angle);
    // The angle is cut to whole degrees, so anything under one degree draws unrotated. The turn is
    // around the anchor point, not the image's centre, and so has to come before the anchor is
    // added.
    if (degrees != 0) {
        const float c = CosDeg(degrees);
        const float s = SinDeg(degrees);
        for (auto& corner : corners) {
            const float px = corner[0];
            const float py = corner[1];
            corner[0] = px * c - py * s;
            corner[1] = px * s + py * c;
        }
    }
    // Same corner order as above: top left, top right, bottom left, bottom right.
    const float uvs[4][2] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u0, uv.v1}, {uv.u1, uv.v1}};
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    quad->texture = texture;
    for (int i = 0; i < 4; ++i) {
        quad->quad[i].Set(anchorX + corners[i][0] + 0.5f, anchorY + corners[i][1] + 0.5f, kQuadDepth, kQuadRhw, colour,
                          kQuadSpecular, uvs[i][0], uvs[i][1]);
    }
    GetQueuedQuads().push_back(quad);
}

void UIFrameWnd::DrawActMotionFit(const CSprRes* sprite, const CActRes* action, int x, int y, int width, int height,
                                  int periodMs, bool fit, const CBitmapRes* background) {
    if (sprite == nullptr || action == nullptr || action->GetAction(0).empty()) {
        return;
    }
    const std::vector<CActMotion>& motions = action->GetAction(0);
    int originX = 0;
    int originY = 0;
    float scale = 1.0f;
    // Measured on the first motion only, so origin and scale hold steady while the frames change.
    if (!FitMotionInBox(motions.front(), *sprite, width, height, originX, originY, scale)) {
        return;
    }
    if (!fit) {
        scale = 1.0f;
    }
    if (background != nullptr) {
        DrawBitmap(originX + x - background->GetWidth() / 2, originY + y - background->GetHeight() / 2, background,
                   true);
    }
    const int frame = PickAnimFrame(static_cast<int>(motions.size()), periodMs);
    if (m_dc != nullptr) {
        m_dc->DrawMotionScaled(x, y, width, height, sprite, &motions[static_cast<std::size_t>(frame)], originX, originY,
                               scale, nullptr);
    }
}

int UIFrameWnd::SendDefaultOrCancelCommand(int message) {
    const int command = message == UIM_DEFAULT ? m_defaultCmdId : m_cancelCmdId;
    // A command id of 0 means none is set, and the message is dropped. Otherwise it goes back
    // through SendMsg as a command with this window as its own sender.
    if (command != 0) {
        SendMsg(this, UIM_COMMAND, command, 0, 0, 0);
    }
    return 0;
}
