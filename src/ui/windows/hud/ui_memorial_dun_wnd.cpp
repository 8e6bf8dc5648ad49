/*
 * Shows the progress of a memorial dungeon from values held in the game state, and keeps none of
 * them itself. ComposeLines turns the current state into placed text on each draw, while
 * LayoutButtons places the buttons and sets the default command, so a state change needs
 * UIM_UPDATE to bring the buttons in line. Commands either delete the window, hide it or send a
 * request that depends on the state. Its position is written to the game state on every move.
 */
#include "ui/windows/hud/ui_memorial_dun_wnd.h"

#include <cstdio>
#include <ctime>

#include "app/mode.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_requests.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr std::uint16_t kMemorialPacket = 0x2CF;
constexpr int kTitleMsg = 1336;
constexpr int kFirstHeadlineMsg = 1337;
constexpr int kNoticeMsg = 1340;
constexpr int kNoticeDetailMsg = 1341;
constexpr int kQueueMsg = 1342;
constexpr int kFirstTimeMsg = 1343;
constexpr int kSecondTimeMsg = 1344;
constexpr int kTimeFormatMsg = 1260;
constexpr int kTextButtonMsg = 3270;
constexpr int kTextButtonWidth = 125;
constexpr int kTitleHeight = 17;
constexpr int kOffScreen = -100;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kFrameColour = 0x8E8E8E;
constexpr int kLineHeight = 17;
constexpr int kNoticeLineHeight = 15;

int DunState() { return g_gameState.m_memorialState; }

} // namespace

SMemorialDunFlags g_memorialDunFlags;

// A place too far right goes to x 0 and one too far down to kDefaultY, each axis by itself. On a
// screen 1024 wide, a window 280 wide may stand at x 744 at most; x 800 becomes 0. The corrected
// place is the one stored.
void UIMemorialDunWnd::Move(int x, int y) {
    if (x > ModeScreenWidth() - m_w) {
        x = 0;
    }
    if (y > ModeScreenHeight() - m_h) {
        y = kDefaultY;
    }
    UIFrameWnd::Move(x, y);
    g_gameState.m_memorialDunWndX = x;
    g_gameState.m_memorialDunWndY = y;
}

void UIMemorialDunWnd::SaveOwnState() {
    g_gameState.m_memorialDunWndX = m_x;
    g_gameState.m_memorialDunWndY = m_y;
}

void UIMemorialDunWnd::OnCreate(int width, int) {
    AddBaseButton();
    AddCloseButton("Alt+B", width);
    // Both buttons start off the screen, and LayoutButtons brings in the one the state calls for.
    // It uses both pointers, so it must run after both are made.
    m_ok = AddABStateButton(*this, CMD_OK, kOffScreen, kOffScreen, "btn_ok", nullptr);
    m_textButton = new UIBasicButton();
    m_textButton->Create(kTextButtonWidth, 16);
    m_textButton->SetText(kTextButtonWidth, MsgStr(kTextButtonMsg));
    m_textButton->Move(kOffScreen, kOffScreen);
    m_textButton->SetId(kTextButtonCommand);
    AddChild(m_textButton);
    LayoutButtons();
}

void UIMemorialDunWnd::LayoutButtons() {
    // The text button is taken away first and comes back only in the first-time state with its
    // flag set. A state outside the enum leaves the OK button where it was.
    m_textButton->Move(kOffScreen, kOffScreen);
    switch (DunState()) {
    case kWaiting:
    case kFirstTime:
    case kSecondTime:
        m_ok->Move(kOffScreen, kOffScreen);
        // This id matches no case in SendMsg, so the default action does nothing while there is no
        // OK button to press.
        SetDefaultCommand(kNoDefaultCommand);
        if (g_memorialDunFlags.textButton != 0 && DunState() == kFirstTime) {
            m_textButton->Move(41, 115);
        }
        break;
    case kLast:
        m_ok->Move((m_w - m_ok->GetWidth()) / 2, m_h - 30);
        SetDefaultCommand(CMD_OK);
        break;
    default: break;
    }
    Invalidate();
}

std::string UIMemorialDunWnd::FormatDungeonTime(std::uint32_t seconds) {
    const std::time_t value = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&value, &local) == nullptr) {
        return {};
    }
    char text[128] = {};
    // strftime gives 0 when the text does not fit the buffer, whose content is then unspecified,
    // so an empty string is returned instead.
    if (std::strftime(text, sizeof(text), MsgStr(kTimeFormatMsg), &local) == 0) {
        return {};
    }
    return text;
}

void UIMemorialDunWnd::AddSplitLines(std::vector<TextLine>& lines, const std::string& text, int x, int y,
                                     int step) const {
    std::vector<std::string> split;
    SplitColorTextLines(text, split, m_w - 20);
    for (const std::string& line : split) {
        lines.push_back({x, y, line, false});
        y += step;
    }
}

std::vector<UIMemorialDunWnd::TextLine> UIMemorialDunWnd::ComposeLines() const {
    std::vector<TextLine> lines;
    const int state = DunState();
    if (state != kLast) {
        char framed[512] = {};
        // The name is set in colour codes and brackets: "^4169E1[name]^000000". A name too long
        // for the buffer is cut, and the closing code is lost with it.
        std::snprintf(framed, sizeof(framed), "^%02X%02X%02X[%s]^%02X%02X%02X", 65, 105, 225,
                      g_gameState.m_memorialDunName.c_str(), 0, 0, 0);
        // The headline ids follow the state numbers: 1337 waiting, 1338 first time, 1339 second
        // time. The next id, 1340, is the notice, which is why the last state takes no headline.
        lines.push_back({0, 30, FormatMsgText(MsgStr(kFirstHeadlineMsg + state), {framed}), true});
    }
    switch (state) {
    case kWaiting:
        lines.push_back(
            {0, (m_h - kTitleHeight) / 2, FormatMsgText(MsgStr(kQueueMsg), {g_gameState.m_memorialQueuePos}), true});
        break;
    case kFirstTime: {
        const std::string time =
            g_gameState.m_memorialTime1 != 0 ? FormatDungeonTime(g_gameState.m_memorialTime1) : std::string();
        // A time of zero and one that cannot be formatted both leave only the headline.
        if (time.empty()) {
            break;
        }
        std::vector<std::string> split;
        SplitColorTextLines(FormatMsgText(MsgStr(kFirstTimeMsg), {time}), split, m_w - 20);
        if (split.size() == 1) {
            lines.push_back({0, 55, split.front(), true});
            break;
        }
        // Several lines form a left-aligned block placed by its height. With m_h 200 and two
        // lines, y is (200 - 34 - 72) / 2 + 40 = 87, and the second line stands at 104.
        int y = (m_h - kLineHeight * static_cast<int>(split.size()) - 72) / 2 + 40;
        for (const std::string& line : split) {
            lines.push_back({10, y, line, false});
            y += kLineHeight;
        }
        break;
    }
    case kSecondTime: {
        // A zero time drops the label as well, while a time that fails to format keeps the label
        // and drops only the time.
        if (g_gameState.m_memorialTime2 == 0) {
            break;
        }
        lines.push_back({10, 55, MsgStr(kSecondTimeMsg), false});
        const std::string time = FormatDungeonTime(g_gameState.m_memorialTime2);
        if (!time.empty()) {
            lines.push_back({0, 75, "^ff0000" + time + "^ffffff", true});
        }
        break;
    }
    case kLast:
        AddSplitLines(lines, MsgStr(kNoticeMsg), 5, 55, kNoticeLineHeight);
        AddSplitLines(lines, MsgStr(kNoticeDetailMsg), 10, 70, kNoticeLineHeight);
        break;
    default: break;
    }
    return lines;
}

void UIMemorialDunWnd::OnDraw() {
    DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    // At title height the window is only its title bar, so body and frame are left out.
    if (m_h == kTitleHeight) {
        return;
    }
    // The body fill stops two rows above the bottom; the last two rows are drawn one and two
    // pixels narrower on each side to follow the rounded corners of DrawFrame.
    FillRect(0, kTitleHeight, m_w, m_h - 19, kWhite);
    FillRect(1, m_h - 2, m_w - 2, 1, kWhite);
    FillRect(2, m_h - 1, m_w - 4, 1, kWhite);
    for (const TextLine& line : ComposeLines()) {
        COLORREF colour = 0;
        const int x = line.centred
                          ? (m_w - GetColorTextWidth(line.text.c_str(), static_cast<int>(line.text.size()), 0, 12)) / 2
                          : line.x;
        ColorTextOut(x, line.y, line.text.c_str(), static_cast<int>(line.text.size()), colour, 0, 12, false);
    }
    DrawFrame();
}

// Each edge stops two pixels short of the corners, and one pixel set diagonally joins them. The
// top edge lies inside the title bar, so the frame must be drawn after it.
void UIMemorialDunWnd::DrawFrame() {
    FillRect(2, 0, m_w - 4, 1, kFrameColour);
    FillRect(1, 1, 1, 1, kFrameColour);
    FillRect(0, 2, 1, m_h - 4, kFrameColour);
    FillRect(1, m_h - 2, 1, 1, kFrameColour);
    FillRect(m_w - 2, 1, 1, 1, kFrameColour);
    FillRect(m_w - 1, 2, 1, m_h - 4, kFrameColour);
    FillRect(2, m_h - 1, m_w - 4, 1, kFrameColour);
    FillRect(m_w - 2, m_h - 2, 1, 1, kFrameColour);
}

int UIMemorialDunWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    // The default action is sent back through this method as a command, so it takes the same path
    // as a button press.
    case UIM_DEFAULT: return SendMsg(this, UIM_COMMAND, GetDefaultCommand(), 0, 0, 0);
    case UIM_UPDATE: LayoutButtons(); return 0;
    case UIM_COMMAND: break;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    switch (a) {
    case CMD_OK: g_windowMgr.DeleteWindow(WID_MEMORIALDUNWND); break;
    case CMD_CANCEL:
        // Only the waiting and the first state have a command of their own.
        if (DunState() == kWaiting || DunState() == kFirstTime) {
            // The state number is the request's value: 0 while waiting, 1 in the first-time state.
            gamereq::SendU32(kMemorialPacket, static_cast<std::uint32_t>(DunState()));
        }
        break;
    case CMD_CLOSE:
        // Closing only hides the window, whereas OK deletes it.
        SetShow(0);
        // Closed while the dungeon runs without a second time: its notices stop making
        // the window again.
        if (DunState() == kSecondTime) {
            g_gameState.m_isMemorialDunWndOpen = 0;
        }
        break;
    case kTextButtonCommand:
        if (g_memorialDunFlags.inInstance != 0) {
            SendGameModeRequest(gamemsg::MM_MEMORIAL_COMMAND);
        }
        break;
    default: break;
    }
    return 0;
}
