// The world map's surface: field names, details, party boxes and names, the pointed map's
// outline, names and preview square, and the map labels of the overlays. Everything else
// stays colour-keyed so the picture drawn beneath shows through.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/draw_2d.h"
#include "graphics/tex_mgr.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/windows/hud/ui_ts_map_wnd.h"

namespace {

constexpr DWORD kTitleLine = 0xF7DFC6;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kPreviewNameOutline = 0x5C5C5C;
constexpr DWORD kLabelShade = 0x66000000;
constexpr int kLabelSize = 12;
constexpr int kPreviewGap = 10;

// A colour word of the scripts without its top byte, as the surface takes it.
DWORD Gdi(DWORD colour) { return colour & 0xFFFFFF; }

// An RGB word of the scripts in the surface's BGR order.
DWORD RgbToGdi(DWORD rgb) { return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }

int Width(const SWorldViewRect& r) { return r.x2 - r.x1; }
int Height(const SWorldViewRect& r) { return r.y2 - r.y1; }

std::string WithoutExtension(std::string name) {
    if (name.size() > 4) {
        name.resize(name.size() - 4);
    }
    return name;
}

// Where a dungeon field is marked: its entrance map, else its own box.
const SWorldViewRect& MarkerRect(const SWorldViewField& field) {
    return field.maps.empty() ? field.rect : field.maps.front()->rect;
}

} // namespace

// Computes the centred left edge with its sign reversed, and abs turns it back: width 40 between
// x1 = 100 and x2 = 200 gives (40 - 300) / 2 = -130, so 130. Size and bold must match the later
// text call, or the measured width will be wrong.
int UITsMapWnd::CenterTextX(const std::string& text, int size, int x1, int x2, bool bold) {
    const int width = GetTextWidth(text.c_str(), 0, 0, size, bold);
    return std::abs(static_cast<int>(static_cast<float>(width - x1 - x2) * 0.5f));
}

void UITsMapWnd::OnDraw() {
    ClearDC(kTransparent);
    // Later calls paint over earlier ones. The hover information comes after the names and details
    // so that its preview square can cut through them.
    DrawFieldNames();
    DrawPartyMapBoxes();
    DrawDetails();
    DrawPartyNamesPopup();
    DrawHoverInfo();
    // The clear rect is punched out after the map's contents, so the picture beneath shows there
    // whatever was drawn before. A rect with no width or height punches nothing.
    if (Width(m_clearRect) > 0 && Height(m_clearRect) > 0) {
        FillRect(m_clearRect.x1, m_clearRect.y1, Width(m_clearRect), Height(m_clearRect), kTransparent);
    }
    // The title bar comes last, covering map texts that reach into the top rows.
    DrawTitleBar(false, "", 0);
    FillRect(0, 16, m_w, 2, kTitleLine);
}

void UITsMapWnd::DrawTextShadowed(const std::string& text, int x, int y, int size, DWORD colour, DWORD shadow) {
    // The shadow is drawn first, one pixel right and down, so the text itself lies on top.
    TextOut(x + 1, y + 1, text.c_str(), 0, 0, size, Gdi(shadow));
    TextOut(x, y, text.c_str(), 0, 0, size, Gdi(colour));
}

void UITsMapWnd::DrawFieldNames() {
    const SWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (world == nullptr) {
        return;
    }
    const int size = g_worldViewData.DungeonFontSize();
    for (const SWorldViewField* field : world->fields) {
        if (field->IsArea() || field->name.empty()) {
            continue;
        }
        const SWorldViewRect& rect = MarkerRect(*field);
        DrawTextShadowed(field->name, CenterTextX(field->name, size, rect.x1, rect.x2), rect.y1 + 2, size,
                         g_worldViewData.m_dungeonFontColor, g_worldViewData.m_dungeonShadowColor);
    }
}

void UITsMapWnd::DrawDetails() {
    const SWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (!m_details || world == nullptr) {
        return;
    }
    const CWorldViewData& data = g_worldViewData;
    const int dungeonSize = data.DungeonFontSize();
    const int mobSize = data.MobFontSize();
    const int levelSize = data.MobLvFontSize();
    // Successive labelled maps take turns between bottom and top labels. The flag carries over
    // from one field to the next, and a map without a first text does not flip it.
    bool bottom = true;
    for (const SWorldViewField* field : world->fields) {
        if (!field->IsArea()) {
            if (!field->text.empty()) {
                const SWorldViewRect& rect = MarkerRect(*field);
                DrawTextShadowed(field->text, CenterTextX(field->text, dungeonSize, rect.x1, rect.x2),
                                 rect.y1 + dungeonSize + 2, dungeonSize, data.m_dungeonFontColor,
                                 data.m_dungeonShadowColor);
            }
            continue;
        }
        for (const SWorldViewMap* map : field->maps) {
            if (map->firstText.empty()) {
                continue;
            }
            const SWorldViewRect& r = map->rect;
            // The box colour needs red and blue swapped, whereas the text colours below only lose
            // their top byte.
            DrawRoundBox(r.x1, r.y1, Width(r), Height(r), RgbToGdi(data.m_boxLineColor));
            int firstY = 0;
            int secondY = 0;
            // With a box from y = 100 to 200, mob size 12 and level size 10, the bottom layout
            // puts the first text at 185 and the second above it at 172. The top layout puts them
            // at 103 and 118.
            if (bottom) {
                firstY = r.y2 - mobSize - 3;
                secondY = firstY - levelSize - 3;
            } else {
                firstY = r.y1 + 3;
                secondY = r.y1 + 3 + mobSize + 3;
            }
            bottom = !bottom;
            const int x = CenterTextX(map->firstText, mobSize, r.x1, r.x2);
            const char* first = map->firstText.c_str();
            TextOut(x + 1, firstY + 1, first, 0, 0, mobSize, Gdi(data.m_mobOutlineColor));
            // Two copies, shifted one pixel along opposite diagonals, form the outline; the
            // coloured text must follow them.
            TextOut(x - 1, firstY - 1, first, 0, 0, mobSize, Gdi(data.m_mobOutlineColor));
            TextOut(x, firstY, first, 0, 0, mobSize, Gdi(data.m_mobColor));
            if (!map->secondText.empty()) {
                TextOutOutline(CenterTextX(map->secondText, levelSize, r.x1, r.x2, true), secondY,
                               map->secondText.c_str(), 0, Gdi(data.m_mobLvColor), Gdi(data.m_mobLvOutlineColor), 0,
                               levelSize, true);
            }
        }
    }
}

void UITsMapWnd::DrawPartyMapBoxes() {
    const std::string current = WorldViewCurrentMapName();
    for (const SWorldViewMark& mark : m_partyMarks) {
        // Marks of all worlds share one list, and a box is meaningful only on its own world's
        // picture.
        if (mark.worldIndex != g_worldViewData.m_curWorld) {
            continue;
        }
        const SWorldViewRect& r = mark.mapRect;
        DrawRoundBox(r.x1, r.y1, Width(r), Height(r), mark.mapName == current ? kOwnMapBox : kOtherMapBox);
    }
}

void UITsMapWnd::DrawPartyNamesPopup() {
    // Dropped before the early return, so GetPopupRect gives null whenever the names are not
    // shown.
    m_popupRect.reset();
    if (m_hoveredParty == nullptr || m_previewRect == nullptr) {
        return;
    }
    const SMapWndRect& preview = *m_previewRect; // x1, y1, x2, y2 in x, y, w, h
    const int lineHeight = GetTextHeight(" ", 0, 0, kLabelSize, true) + 3;
    int widest = 0;
    for (const std::string& name : m_hoveredParty->names) {
        widest = std::max(widest, GetTextWidth(name.c_str(), 0, 0, kLabelSize, true));
    }
    // The extra 10 is a margin of 5 on each side, matching the x + 5 at which names start. Three
    // names with a line height of 15 make the box 52 high.
    const int boxWidth = widest + 10;
    const int boxHeight = static_cast<int>(m_hoveredParty->names.size()) * lineHeight + 7;
    // Tells which side of the map the preview is on. For a map at 100 to 140 and a preview at 150
    // to 280, the names go right, to x = 290. For a map at 900 to 940 and a preview at 760 to 890,
    // they go left of the preview.
    const bool onRight = !(preview.w < m_hoveredParty->mapRect.x2);
    int x = onRight ? preview.w + 10 : preview.x - 10 - boxWidth;
    int y = preview.y;
    // If the box would cross the window's right edge, it moves to the left of the map itself, and
    // the 17-pixel drop is not applied.
    if (x + boxWidth > m_w) {
        x = m_hoveredParty->mapRect.x1 - boxWidth - 10;
    } else if (onRight) {
        y += 17;
    }
    if (y + boxHeight > m_h) {
        y = m_h - boxHeight + 10;
    }
    const std::string self = g_gameState.GetPlayerName();
    int row = 0;
    for (const std::string& name : m_hoveredParty->names) {
        TextOutOutline(x + 5, y + 5 + row * lineHeight, name.c_str(), 0, name == self ? kOwnNameColor : kWhite, 0, 0,
                       kLabelSize, true);
        ++row;
    }
    m_popupRect = std::make_unique<SMapWndRect>(SMapWndRect{x, y, boxWidth, boxHeight, 1});
    DrawRoundBox(x, y, boxWidth, boxHeight, kWhite);
}

void UITsMapWnd::DrawHoverInfo() {
    if (m_hoverMark == nullptr) {
        return;
    }
    const SWorldViewMark& hover = *m_hoverMark;
    const DWORD select = Gdi(g_worldViewData.m_dungeonSelectBGR);
    // A map in a field numbered below kAreaId gets two outlines, the whole field's and its own;
    // other maps get only their own.
    if (hover.fieldNumber < SWorldViewField::kAreaId) {
        DrawRoundBox(hover.fieldRect.x1, hover.fieldRect.y1, Width(hover.fieldRect), Height(hover.fieldRect), select);
    }
    DrawRoundBox(hover.mapRect.x1, hover.mapRect.y1, Width(hover.mapRect), Height(hover.mapRect), select);

    int x = hover.mapRect.x2 + kPreviewGap;
    // Moves the square to the map's left when the right side lacks room. With m_w = 1024 and a map
    // from 850 to 900, 910 + 130 passes the edge, so x becomes 710.
    if (x + kPreviewSize > m_w) {
        x = hover.mapRect.x1 - kPreviewSize - kPreviewGap;
    }
    int y = hover.mapRect.y1 + kPreviewGap;
    if (y + kPreviewSize > m_h) {
        y = m_h - kPreviewSize;
    }
    // Here w and h hold the right and bottom edges, not sizes, and DrawPartyNamesPopup reads them
    // that way. m_popupRect stores real sizes.
    m_previewRect = std::make_unique<SMapWndRect>(SMapWndRect{x, y, x + kPreviewSize, y + kPreviewSize, 1});
    // Filled with the colour key so that a picture drawn beneath the surface shows through. The
    // two names are written afterwards, or this fill would erase them.
    FillRect(x, y, kPreviewSize, kPreviewSize, kTransparent);

    const std::string shortName = WithoutExtension(hover.mapName);
    TextOutOutline(x + 3, y + 115, shortName.c_str(), 0, kWhite, kPreviewNameOutline, 0, kLabelSize, true);
    // The preview bitmap is looked up by the name without its ending, while the display name below
    // needs the full map file name.
    m_previewTexture = g_TexMgr.GetTexture((std::string(kUIFolder) + "map\\" + shortName + ".bmp").c_str(), 0);
    const std::string display = g_gameState.GetMapDisplayName(hover.mapName.c_str());
    TextOutOutline(x + 3, y + 3, display.c_str(), 0, kDisplayNameColor, 0, 0, kLabelSize, true);
}

void UITsMapWnd::DrawStopLabel(const SWorldMapStop& stop, bool skipHovered) {
    // The hovered map already has an outline and names from DrawHoverInfo. It is recognised by an
    // equal box, not by name, and only when the caller asks for the skip.
    if (skipHovered && m_hoverMark != nullptr && stop.rect == m_hoverMark->mapRect) {
        return;
    }
    const SWorldViewRect& r = stop.rect;
    DrawBox(r.x1, r.y1, Width(r), Height(r), kWhite);
    FillRect2D(r.x1, r.y1, Width(r), Height(r), kLabelShade);
    const std::string display = g_gameState.GetMapDisplayName(stop.mapName.c_str());
    TextOutOutline(r.x1 + 2, r.y1 + 5, display.c_str(), 0, kDisplayNameColor, 0, 0, kLabelSize, true);
}
