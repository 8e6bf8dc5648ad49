/*
 * Builds the player's own recruitment and sends it to the server. The job check boxes of all
 * groups are created once and hidden; the group combo box only chooses which set is visible, so
 * ticks persist while the player moves between groups. Region and map rows are kept as they are
 * selected, while level and ticks are read only when OK runs Register, which validates them, fills
 * m_booking and writes the packet from it.
 */
#include "ui/windows/hud/ui_seek_party_mb_wnd.h"

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_requests.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

using namespace partybooking;

constexpr int kTitleMsg = 1688;
constexpr int kLevelTipMsg = 1949;
constexpr int kLabelMsgs[] = {2011, 2012, 2013};
constexpr int kComboListHeight = 80;
// The job boxes inside the job box frame: two columns of eight, 25 pixels apart.
constexpr int kJobBoxX = 60;
// The second column starts at 60 + 125 = 185, and a box 110 wide ends at 295, inside the frame
// that OnDraw paints up to x 310.
constexpr int kJobBoxColumnGap = 125;
constexpr int kJobBoxY = 103;
constexpr int kJobBoxGap = 25;
constexpr int kJobBoxRows = 8;

UIComboBoxDefWnd* AddCombo(UIWindow& window, int width, int x, int y) {
    auto* box = new UIComboBoxDefWnd();
    box->m_listHeight = kComboListHeight;
    box->m_borderRed = box->m_borderGreen = box->m_borderBlue = 100;
    box->m_interiorRed = box->m_interiorGreen = box->m_interiorBlue = 232;
    box->Create(width, 18);
    box->Move(x, y);
    window.AddChild(box);
    return box;
}

void AddLabel(UIWindow& window, int width, int height, int x, int y, const char* text) {
    auto* label = new UIStaticText();
    label->Create(width, height);
    label->Move(x, y);
    label->SetText(text, 0);
    window.AddChild(label);
}

} // namespace

void UISeekPartyMBWnd::OnCreate(int width, int height) {
    AddLabel(*this, width - 32, 15, 16, 2, MsgStr(kTitleMsg));
    AddCloseButton("", 0);
    AddMinimizeButton("", 0);
    const int labelYs[] = {23, 45, 70};
    for (int i = 0; i < 3; ++i) {
        AddLabel(*this, width - 10, 30, 10, labelYs[i], MsgStr(kLabelMsgs[i]));
    }
    AddStateButton(*this, UIFile("btn_ok"), width - 93, height - 24, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), width - 46, height - 24, CMD_CANCEL);
    // Must come before ShowGroup(0) below, which reveals the first group's boxes.
    MakeJobBoxes();
    m_level = new UIEditCtrl();
    m_level->Create(40, 16);
    m_level->Move(50, 20);
    m_level->m_maxLength = 5;
    m_level->SetBackColor(232, 232, 232);
    m_level->SetBorderColor(100, 100, 100);
    m_level->m_tooltip = MsgStr(kLevelTipMsg);
    AddChild(m_level);
    m_groupBox = AddCombo(*this, 150, 50, 68);
    m_regionBox = AddCombo(*this, 100, 50, 43);
    m_mapBox = AddCombo(*this, 190, 155, 43);
    // Row r of the regions is region r + 2: the booking list's regions.
    for (const std::string& name : RegionNames()) {
        m_regionBox->AddText(name, 0);
    }
    m_regionBox->Select(0);
    // Takes a region number here, not a row: the first row is kFirstListedRegion.
    FillMapBox(kFirstListedRegion);
    // Starts at group 1, since a recruitment must name its jobs. Row r is therefore group r + 1,
    // and the row serves directly as the index into m_jobBoxes.
    for (int group = 1; group <= kGroupCount; ++group) {
        m_groupBox->AddText(GroupLabel(group), 0);
    }
    m_groupBox->Select(0);
    // m_shownGroup is still -1, so this call is not taken for a repeat and does show the boxes.
    ShowGroup(0);
}

void UISeekPartyMBWnd::MakeJobBoxes() {
    const std::string on = UIFile("checkbox_1.bmp");
    const std::string off = UIFile("checkbox_0.bmp");
    for (int group = 1; group <= kGroupCount; ++group) {
        for (int i = 0; i < JobCountOfGroup(group); ++i) {
            const int job = FirstJobOfGroup(group) + i;
            // Fills downwards, then across: i = 10 is column 1, row 2, so x = 185 and y = 153. A
            // group with more than 16 jobs would begin a third column at x 310, the frame's right
            // edge.
            const int x = kJobBoxX + i / kJobBoxRows * kJobBoxColumnGap;
            const int y = kJobBoxY + i % kJobBoxRows * kJobBoxGap;
            UICheckBox* box =
                AddCheckBox(0, 110, 12, JobLabel(job).c_str(), x, y, false, nullptr, 12, 0, on.c_str(), off.c_str());
            // Every group uses the same positions, so the boxes stay hidden until ShowGroup picks
            // one set.
            box->SetHidden(true);
            m_jobBoxes[group - 1].emplace_back(job, box);
        }
    }
}

void UISeekPartyMBWnd::FillMapBox(int regionId) {
    m_mapBox->ClearItems();
    for (const std::string& name : MapNamesOfRegion(regionId)) {
        m_mapBox->AddText(name, 0);
    }
    m_mapBox->Select(0);
    // The row stored for the previous region would otherwise go into the packet with the new
    // region.
    m_mapRow = 0;
    Invalidate();
}

void UISeekPartyMBWnd::ShowGroup(int index) {
    // The range check keeps m_shownGroup at -1 or a valid index, whatever row the combo box
    // reports.
    if (index == m_shownGroup || index < 0 || index >= kGroupCount) {
        return;
    }
    for (int group = 0; group < kGroupCount; ++group) {
        for (auto& [job, box] : m_jobBoxes[group]) {
            // Hiding leaves the tick alone, and Register counts hidden boxes too, so jobs from
            // several groups can be combined.
            box->SetHidden(group != index);
        }
    }
    m_shownGroup = index;
    Invalidate();
}

void UISeekPartyMBWnd::OnDraw() {
    DrawTitleBar(true, "", 0);
    if (m_folded) {
        return;
    }
    FillRect(0, kTitleHeight, m_w, m_h - 38, SkinChipColor(2, 2));
    // A filled rectangle with a second one inset by a pixel on each side leaves a one-pixel border
    // around the job boxes.
    ClearRect(0, RECT{50, 95, 310, 293});
    ClearRect(0xF0F0F0, RECT{51, 96, 309, 292});
    DrawButtonBar(2, 0, 1);
}

int UISeekPartyMBWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        case CMD_OK: Register(); break;
        case CMD_CANCEL:
        case CMD_CLOSE:
            g_windowMgr.DeleteWindow(WID_SEEKPARTYMBWND);
            // The job list window goes too, so that it does not stay open after this window is
            // closed.
            g_windowMgr.DeleteWindow(WID_JOBLISTWND);
            break;
        case CMD_MINIMIZE: ToggleFold(); break;
        default: break;
        }
        return 0;
    case UIM_BINDRECTINFO: BindRect(*this, "UISeekPartyMBWnd", m_rect, a); return 0;
    case UIM_COMBO_SELCHANGE:
        if (sender == m_regionBox) {
            // The message carries a row; adding kFirstListedRegion turns it into the region number
            // that MapNamesOfRegion expects.
            FillMapBox(static_cast<int>(a) + kFirstListedRegion);
            m_regionRow = static_cast<int>(a);
        } else if (sender == m_mapBox) {
            m_mapRow = static_cast<int>(a);
        } else if (sender == m_groupBox) {
            ShowGroup(static_cast<int>(a));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// Checks the jobs first, then the level, and stops with a message at the first failure. m_booking
// is filled along the way, so after a failed check it can hold the new jobs with the old level and
// map.
void UISeekPartyMBWnd::Register() {
    // m_booking survives from one OK to the next, so old jobs must be cleared; slots left at -1
    // are sent as empty.
    m_booking.jobs.fill(-1);
    int count = 0;
    for (const auto& group : m_jobBoxes) {
        for (const auto& [job, box] : group) {
            if (box->GetCheck() == 0) {
                continue;
            }
            if (count < kJobSlots) {
                m_booking.jobs[static_cast<std::size_t>(count)] = static_cast<std::int16_t>(job);
            }
            // Counts on past the six slots without storing, so the message can name the real
            // number: with 8 ticks, six are stored and the text gets 8.
            ++count;
        }
    }
    if (count == 0) {
        ShowMsgBox(kNoJobMsg);
        return;
    }
    if (count > kJobSlots) {
        ShowBox(FormatMsgText(MsgStr(kTooManyJobsMsg), {count}));
        return;
    }
    int level = 0;
    if (!ParseLevel(m_level->GetText(), level)) {
        ShowMsgBox(kNotDigitsMsg);
        return;
    }
    // UISeekPartyWnd reads this value when it is created, to show the level range in its title.
    g_gameState.m_partyBooking.m_recruitLevel = level;
    if (level < 1 || level > MaxLevel()) {
        ShowLevelRangeBox();
        return;
    }
    m_booking.level = static_cast<std::int16_t>(level);
    // Uses the same word as the search window. Row 0 here is region 2, which is row 1 there, hence
    // the + 1: row 0 with map row 3 gives 1 << 8 | 3 = 259 in both, and AcceptsEntry can compare
    // them directly.
    m_booking.map = static_cast<std::int16_t>((m_regionRow + 1) << 8 | m_mapRow);
    // While the recruitment window is open, OK closes that window and returns without sending a
    // packet.
    if (g_windowMgr.GetWindow(WID_SEEKPARTYWND) != nullptr) {
        g_windowMgr.DeleteWindow(WID_SEEKPARTYWND);
        return;
    }
    CByteWriter w = gamereq::Request(kRegisterPacket);
    w.I16(m_booking.level);
    w.I16(m_booking.map);
    // All six slots are written, used or not, so the packet's length does not depend on the number
    // of jobs.
    for (std::int16_t job : m_booking.jobs) {
        w.I16(job);
    }
    gamereq::SendFixed(w);
}

void UISeekPartyMBWnd::ToggleFold() {
    if (!m_folded) {
        // Taken before Resize overwrites m_h, for the later unfold.
        m_unfoldedHeight = m_h;
        Resize(m_w, kTitleHeight);
    } else {
        Resize(m_w, m_unfoldedHeight);
    }
    m_folded = !m_folded;
    Invalidate();
}

void UISeekPartyMBWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }
