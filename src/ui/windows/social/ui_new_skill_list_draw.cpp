// The skill window's painting: the frame, the points line, the list rows, the tree cells
// and the small animated picture of the player's character.
#include <algorithm>
#include <string>

#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "gamedata/skill_queries.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/windows/general/paper_doll.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/ui_new_skill_list_wnd.h"

namespace {

// Paints the skill window either as a plain list or as a tree with an animated character. OnDraw
// chooses the path: the simple view is painted whole each time, while the tree view repaints just
// the character until m_fullRedraw asks for the rest. Levels come from the records ShownRecords
// returns and are compared with the game state, so raises not yet applied get their own colour.
// Anything that changes the tree's contents therefore has to set m_fullRedraw before the next
// draw.
constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kBlack = 0x000000;
constexpr DWORD kFrameGrey = 0xC3C3C3;
constexpr DWORD kPointsColour = 0xFF0000;
constexpr DWORD kUseLevelColour = 0x0000FF;
constexpr DWORD kTreeUseLevelColour = 0x7F3CFF;
constexpr DWORD kPrerequisiteFill = 0xCCC0FF;
constexpr DWORD kPrerequisiteOutline = 0xC1B6FF;
constexpr DWORD kRaisableFill = 0xF0C4AF;
constexpr int kTitleMsg = 283;
constexpr int kPointsMsg = 284;
constexpr int kPassiveMsg = 286;
constexpr int kSpMsg = 3069;
constexpr int kLevelMsg = 3070;
constexpr int kTitleSize = 12;
constexpr int kCellTextSize = 11;
constexpr int kTextSize = 12;
// Tints of DrawBitmapTinted.
constexpr int kTintGrey = 0;
constexpr int kTintRed = 1;
constexpr int kTintBlue = 3;
// Lies outside the tint numbers and is tested in DrawSkillIcon, so it is not passed on to
// DrawBitmapTinted.
constexpr int kNoTint = -1;
// The character picture.
constexpr int kPictureX = 10;
constexpr int kPictureY = 302;
constexpr int kPictureWidth = 45;
constexpr int kPictureHeight = 60;
constexpr int kPictureAction = 23;
constexpr int kFrameMs = 300;
constexpr int kFrameLoop = 3;
// For this service type the list rows use a fixed "Nv :" label instead of the message text.
constexpr int kServiceTypeLevelText = 12;

DWORD Grey(int value) { return RgbColorWord(value, value, value); }

std::string Format(int msg, std::initializer_list<MsgArg> args) { return FormatMsgText(MsgStr(msg), args); }

std::string Number(const char* format, int value) { return FormatMsgText(format, {value}); }

CBitmapRes* Bar(const char* piece) { return LoadUIBitmap(UIFile((std::string("basic_interface\\") + piece).c_str())); }

} // namespace

// A skill the game state lacks counts as level 0, so any level it has in the copy is coloured as
// raised.
int UINewSkillListWnd::StateLevelOf(int skillId) {
    const SSkillRecord* record = FindStateRecord(skillId);
    return record != nullptr ? record->level : 0;
}

// Limits the stored use level to what the record allows. At level 5, a stored 3 gives 3, while a
// stored 7 or 0 gives 5.
int UINewSkillListWnd::ShownUseLevel(const SSkillRecord& record) {
    const int useLevel = g_gameState.GetSkillTableValue(record.skillId);
    return useLevel <= 0 || useLevel > record.level ? record.level : useLevel;
}

// On a job tab, a level-use skill already learned in the game state is priced at its chosen use
// level. If that amount is 0 or the use level exceeds the record's level, the record's own cost is
// used. In the other cases the price is that of the record's current level.
int UINewSkillListWnd::SpAmountOf(const SSkillRecord& record) const {
    if (QueryIsLevelUseSkill(record.skillId) && m_curTab >= 0 && m_curTab < kJobLists) {
        const SSkillRecord* state = FindStateRecord(record.skillId);
        if (state != nullptr && state->level > 0) {
            const int useLevel = g_gameState.GetSkillTableValue(record.skillId);
            const int amount = record.QueryLevelUseSpAmount(useLevel);
            return amount != 0 && useLevel <= record.level ? amount : record.cost;
        }
    }
    return record.QueryLevelUseSpAmount(record.level);
}

void UINewSkillListWnd::OnDraw() {
    // Between full redraws just the picture's rectangle is cleared and painted again, which keeps
    // the animation from redrawing every cell. The rectangle starts right of the tabs, so it moves
    // with the tab control's width.
    if (!IsSimple() && !m_fullRedraw) {
        const int a = m_tabControl != nullptr ? m_tabControl->GetWidth() : 0;
        FillRect(a + kPictureX, kPictureY, kPictureWidth, kPictureHeight, kWhite);
        DrawCharacter();
        return;
    }
    DrawFrame();
    DrawPointsLine();
    if (IsSimple()) {
        DrawListRows();
    } else {
        DrawTreeCells();
        DrawCharacter();
    }
    m_fullRedraw = false;
}

// Everything starts at the tab control's right edge, a. The strip to its left keeps the colour key
// from ClearDC, and the white fill leaves 20 pixels at the top and 32 at the bottom for the bars.
void UINewSkillListWnd::DrawFrame() {
    const int a = m_tabControl != nullptr ? m_tabControl->GetWidth() : 0;
    ClearDC(kColourKey);
    FillRect(a, 20, m_w - a, m_h - 52, kWhite);
    DrawRoundBox(a, 0, m_w - a, m_h, kFrameGrey);
    DrawRoundBox(a + 2, 2, m_w - a - 4, m_h - 4, kFrameGrey);
    struct BarPieces {
        const char* left;
        const char* mid;
        const char* right;
        bool bottom;
    };
    for (const BarPieces& bar :
         {BarPieces{"skill_upbar_left.bmp", "skill_upbar_mid.bmp", "skill_upbar_right.bmp", false},
          BarPieces{"skill_botbar_left.bmp", "skill_botbar_mid.bmp", "skill_botbar_right.bmp", true}}) {
        CBitmapRes* left = Bar(bar.left);
        CBitmapRes* mid = Bar(bar.mid);
        CBitmapRes* right = Bar(bar.right);
        const int rightWidth = right != nullptr ? right->GetWidth() : 0;
        // Bottom pieces are placed by their own height so that they end on the window's lower
        // edge; top pieces start at 0.
        auto yOf = [&](const CBitmapRes* piece) {
            return bar.bottom && piece != nullptr ? m_h - piece->GetHeight() : 0;
        };
        if (mid != nullptr) {
            // The middle piece is repeated every 5 pixels and may run under the right piece. The
            // end pieces are drawn afterwards to cover the overlap, so this order matters.
            for (int x = a + 12; x < m_w - rightWidth; x += 5) {
                DrawBitmap(x, yOf(mid), mid, false);
            }
        }
        if (left != nullptr) {
            DrawBitmap(a, yOf(left), left, false);
        }
        if (right != nullptr) {
            DrawBitmap(m_w - rightWidth, yOf(right), right, false);
        }
    }
    // The white text, one pixel right and down, must come first so that the black title lies over
    // it.
    TextOut(41, 6, MsgStr(kTitleMsg), 0, 0, kTitleSize, kWhite);
    TextOut(40, 5, MsgStr(kTitleMsg), 0, 0, kTitleSize, kBlack);
}

void UINewSkillListWnd::DrawPointsLine() {
    const int x = IsSimple() ? 30 : 80;
    const int y = m_h - 23;
    const std::string points = Format(kPointsMsg, {m_pointsLeft});
    const int statePoints = g_gameState.GetSkillPoints();
    // With no points spent on the copy, the plain line is enough; the total is added once fewer
    // points are left than the game state holds.
    if (m_pointsLeft >= statePoints) {
        TextOut(x, y, points.c_str(), 0, 0, kTextSize, kBlack);
        return;
    }
    const std::string text = points + Number(" / %d", statePoints);
    TextOut(x, y, text.c_str(), 0, 0, kTextSize, kBlack);
    const std::string number = std::to_string(m_pointsLeft);
    const int end = x + GetTextWidth(points.c_str(), 0, 0, kTextSize);
    // Paints the remaining points again in their own colour over the black text. The position is
    // measured back from the end of the points text, so the message must end with the number: at x
    // 80, with a text 67 wide and a number 7 wide, it lands at 140.
    TextOut(end - GetTextWidth(number.c_str(), 0, 0, kTextSize), y, number.c_str(), 0, 0, kTextSize, kPointsColour);
}

// A skill without a picture of its own gets the substitute icon, and if that cannot be loaded
// either, nothing is drawn.
void UINewSkillListWnd::DrawSkillIcon(const SSkillRecord& record, int x, int y, int tint) {
    CBitmapRes* icon = LoadUIBitmap(UIFile(("item\\" + record.name + ".bmp").c_str()));
    if (icon == nullptr) {
        icon = LoadUIBitmap(UIFile("item\\am_ragetoss.bmp"));
    }
    if (icon == nullptr) {
        return;
    }
    if (tint == kNoTint) {
        DrawBitmap(x, y, icon, true);
    } else {
        DrawBitmapTinted(tint, x, y, icon, true, false);
    }
}

void UINewSkillListWnd::DrawListRows() {
    const std::vector<const SSkillRecord*> records = ShownRecords();
    const int first = m_firstRow * m_columns;
    // The end is cut to the record count so a short last page stays in range. With one column,
    // first row 2, 4 rows per page and 7 records, indexes 2 to 5 are drawn.
    const int last = std::min(static_cast<int>(records.size()), first + m_rowsPerPage * m_columns);
    for (int i = first; i < last; ++i) {
        const SSkillRecord& record = *records[static_cast<std::size_t>(i)];
        const int row = (i - first) / m_columns;
        const int x = 32 * ((i - first) % m_columns);
        const int y = 30 + 32 * row;
        const bool learned = record.level > 0;
        // m_hovered counts from the start of the list, not from the first visible row, so it is
        // compared with i directly.
        if (i == m_hovered) {
            const DWORD chip = !learned           ? SkinChipColor(10, 2)
                               : record.cost == 0 ? SkinChipColor(14, 2)
                                                  : SkinChipColor(6, 2);
            FillRect(x + 104, y + 2, 164, 28, chip);
        }
        DrawSkillIcon(record, x + 44, y + 4, learned ? kNoTint : kTintGrey);
        const DWORD colour = learned ? kBlack : Grey(120);
        TextOut(x + 112, y + 5, record.GetName().c_str(), 0, 0, kTextSize, colour);
        if (!learned) {
            continue;
        }
        // A level above the game state's was raised on the copy and not yet confirmed, so it takes
        // the points colour.
        const DWORD levelColour = StateLevelOf(record.skillId) < record.level ? kPointsColour : colour;
        const bool levelUse = QueryIsLevelUseSkill(record.skillId);
        const std::string label = g_clientInfo.ServiceType == kServiceTypeLevelText
                                      ? std::string("Nv :")
                                      : FormatMsgText("%s :", {MsgStr(kLevelMsg)});
        // Level-use rows start further right while nothing is pending. The level numbers below
        // move with the label, so the two offsets must be changed together.
        TextOut(x + (levelUse && !m_pending ? 124 : 113), y + 17, label.c_str(), 0, 0, kTextSize, colour);
        if (levelUse) {
            const int useLevel = ShownUseLevel(record);
            int lx = x + (m_pending ? 137 : 149);
            const std::string use = Number("%2d", useLevel);
            // The use level stands out only when it differs from the full level; each piece then
            // starts where the measured width of the one before ends.
            TextOut(lx, y + 17, use.c_str(), 0, 0, kTextSize, useLevel != record.level ? kUseLevelColour : colour);
            lx += GetTextWidth(use.c_str(), 0, 0, kTextSize);
            TextOut(lx, y + 17, "/ ", 0, 0, kTextSize, colour);
            lx += GetTextWidth("/ ", 0, 0, kTextSize);
            TextOut(lx, y + 17, Number("%2d", record.level).c_str(), 0, 0, kTextSize, levelColour);
        } else {
            TextOut(x + 137, y + 17, Number("%d", record.level).c_str(), 0, 0, kTextSize, levelColour);
        }
        std::string cost;
        // A record of kind 0 shows the passive text, since it has no cost to print.
        if (record.kind == 0) {
            cost = MsgStr(kPassiveMsg);
        } else {
            // These two ids show their amount as a percentage; the doubled sign prints as a single
            // one.
            const char* format = CGameState::IsId2039Or2464(record.skillId) ? "%s : %d%%" : "%s : %d";
            cost = FormatMsgText(format, {MsgStr(kSpMsg), SpAmountOf(record)});
        }
        TextOut(x + 212, y + 17, cost.c_str(), 0, 0, kTextSize, colour);
    }
}

void UINewSkillListWnd::DrawTreeCells() {
    // The empty cells are laid out first so that the records drawn afterwards cover them.
    CBitmapRes* empty = Bar("no_skill.bmp");
    for (int i = 0; i < kCellCount; ++i) {
        if (empty != nullptr) {
            DrawBitmap(68 * (i % kTreeColumns) + 76, 56 * (i / kTreeColumns) + 44, empty, true);
        }
    }
    const std::vector<const SSkillRecord*> records = ShownRecords();
    const bool lastTab = m_curTab == kOtherTab;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SSkillRecord& record = *records[i];
        // A record without a cell is drawn at its list index; the record keeps its own.
        const int c = TreeCellOf(record, static_cast<int>(i)) - m_firstRow * kTreeColumns;
        if (c < 0 || c >= kCellCount) {
            continue;
        }
        const int x = 68 * (c % kTreeColumns) + 72;
        const int y = 56 * (c / kTreeColumns);
        // The other tab gets no prerequisite marks. The hovered skill itself normally has an empty
        // text, because its walk entry asks for level 0.
        const std::string required = lastTab ? std::string() : GetPrerequisiteText(record.skillId);
        const bool prerequisite = !required.empty();
        // Needs a point left as well as both flags, so this fill disappears from the cells once
        // the copy's points are spent.
        const bool raisable = m_pointsLeft > 0 && record.valid != 0 && record.upgradable != 0;
        const bool learned = record.level > 0;
        if (prerequisite) {
            FillRect(x + 3, y + 43, 26, 26, kPrerequisiteFill);
            DrawRoundBox(x + 2, y + 42, 28, 28, kPrerequisiteOutline);
        } else if (raisable) {
            FillRect(x + 3, y + 43, 26, 26, kRaisableFill);
            DrawRoundBox(x + 2, y + 42, 28, 28, kRaisableFill);
        } else {
            FillRect(x + 3, y + 43, 26, 26, kWhite);
        }
        // The same priority as the fill above: a prerequisite outranks a raisable skill, and the
        // grey tint is left for unlearned skills that are neither.
        const int tint = prerequisite ? kTintRed : raisable ? kTintBlue : learned ? kNoTint : kTintGrey;
        DrawSkillIcon(record, x + 4, y + 44, tint);
        if (prerequisite) {
            TextOutOutline(x + 30, y + 58, required.c_str(), 0, kPointsColour, kWhite, 0, kCellTextSize);
        }
        const DWORD grey = learned ? Grey(102) : Grey(120);
        if (learned) {
            const DWORD levelColour = StateLevelOf(record.skillId) < record.level ? RgbColorWord(127, 60, 255) : grey;
            std::string pieces[3];
            // The third colour belongs to the full level in the three-piece form; a single number
            // takes it through colours[0] instead.
            DWORD colours[3] = {grey, grey, levelColour};
            int count = 0;
            if (QueryIsLevelUseSkill(record.skillId)) {
                const int useLevel = ShownUseLevel(record);
                pieces[0] = Number("%d", useLevel);
                colours[0] = useLevel != record.level ? kTreeUseLevelColour : grey;
                pieces[1] = " / ";
                pieces[2] = Number("%d", record.level);
                count = 3;
            } else {
                pieces[0] = Number("%d", record.level);
                colours[0] = levelColour;
                count = 1;
            }
            int width = 0;
            for (int p = 0; p < count; ++p) {
                width += GetTextWidth(pieces[p].c_str(), 0, 0, kCellTextSize);
            }
            // Centres the pieces as one line over the 24 pixels from x + 4. A total width of 14
            // starts at x + 9; a width of 40 starts at x - 4 and overhangs both sides equally.
            int tx = x + 4 + (24 - width) / 2;
            for (int p = 0; p < count; ++p) {
                TextOutOutline(tx, y + 70, pieces[p].c_str(), 0, colours[p], kWhite, 0, kCellTextSize);
                tx += GetTextWidth(pieces[p].c_str(), 0, 0, kCellTextSize);
            }
        }
        // The name is shortened to the same 48 pixels it is centred in. That box runs from x - 8
        // to x + 40, so its middle, x + 16, matches the middle of the level text.
        const std::string name = EllipsizeToWidth(record.GetName(), 48, 0, kCellTextSize, false);
        TextOutCentered(x - 8, y + 30, name.c_str(), 48, 0, kCellTextSize, grey);
    }
}

// Builds the figure from the game state's current look on each call, so a changed job, head or
// palette appears at the next draw.
void UINewSkillListWnd::DrawCharacter() {
    const int job = g_gameState.m_job;
    const int sex = g_gameState.m_sex;
    int head = g_gameState.m_headStyle;
    SPaperDollView view;
    view.job = job;
    view.sex = sex;
    view.actionPaths[SPaperDollView::kBody] = g_gameState.GetResPathG(0, job, sex, 0);
    view.spritePaths[SPaperDollView::kBody] = g_gameState.GetResPathG(1, job, sex, 0);
    view.actionPaths[SPaperDollView::kHead] = g_gameState.GetResPathD(0, job, sex, head);
    view.spritePaths[SPaperDollView::kHead] = g_gameState.GetResPathD(1, job, sex, head);
    view.bodyPalette = g_gameState.m_bodyPalette;
    view.headPalette = g_gameState.m_headPalette;
    // Palette 0 means no palette file, so the path is left unset for the body here and for the
    // head below.
    if (view.bodyPalette != 0) {
        view.bodyPalettePath = g_gameState.GetResPathB(job, sex, view.bodyPalette, 0, 0);
    }
    if (view.headPalette != 0) {
        view.headPalettePath = g_gameState.GetResPathE(g_gameState.m_headStyle, job, sex, view.headPalette);
    }
    // The frame counts in 300 ms steps over the action's motions; the clock restarts
    // after the third round.
    int motions = 1;
    // Without the action file the count stays 1, and the lower bound of 1 also covers an action
    // with no motions; both keep the division below from dividing by zero.
    if (auto* act = CResMgr::GetInstance().GetAs<CActRes>(view.actionPaths[SPaperDollView::kBody].c_str())) {
        motions = std::max(1, act->GetMotionCount(kPictureAction));
    }
    const DWORD now = timeGetTime();
    // The unsigned difference stays right when timeGetTime wraps around. With 4 motions the result
    // reaches 3 after 3600 ms, and the clock then restarts.
    int frame = static_cast<int>((now - m_animStart) / kFrameMs) / motions;
    if (frame >= kFrameLoop) {
        m_animStart = now;
        frame = 0;
    }
    view.action = kPictureAction;
    view.motion = frame;
    // Set after the possible restart, so the drawing receives the same start time that the next
    // call will measure from.
    view.startTime = m_animStart;
    POINT headOffset{0, 0};
    DrawPaperDoll(*this, view, 48, m_h - 25, PaperDollTarget::Surface, 1.0f, headOffset);
}
