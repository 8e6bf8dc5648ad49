#include "ui/framework/ui_placeholder_wnd.h"

#include <algorithm>
#include <utility>

#include "app/mode.h"
#include "gamedata/item_record.h"
#include "graphics/dc.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// GDI colours of the frame.
constexpr DWORD kEdgeColour = 0x00C8C8C8;

// Classes whose message 31 carries a number (a spell value), not a text.
bool Carries31Number(const std::string& className) { return className == "UISpellListWnd"; }

// Messages whose first argument is a text.
bool CarriesText(int message, const std::string& className) {
    if (message == 31 && Carries31Number(className)) {
        return false;
    }
    switch (message) {
    case UIM_CHATTEXT:
    case UIM_ADDTEXT:
    case 31:
    case UIM_ADDCHATLINE:
    case UIM_REPLACETEXT:
    case UIM_ADDCHATLINE2:
    case UIM_WHISPERBROADCAST: return true;
    default: return false;
    }
}

} // namespace

UIPlaceholderWnd::UIPlaceholderWnd(std::string className, int argument)
    : m_className(std::move(className)), m_argument(argument) {}

int UIPlaceholderWnd::CountMessages(int message) const {
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(),
                                          [message](const Message& m) { return m.message == message; }));
}

std::vector<std::string> UIPlaceholderWnd::TextsOf(int message) const {
    std::vector<std::string> texts;
    for (const Message& m : m_messages) {
        if (m.message == message) {
            texts.push_back(m.text);
        }
    }
    return texts;
}

// Only the outline: a window that is not built yet must not hide the map or the windows
// behind it.
void UIPlaceholderWnd::OnDraw() {
    ClearDC(kDCColorKey);
    DrawBox(0, 0, m_w, m_h, kEdgeColour);
}

void UIPlaceholderWnd::StoreInfo() {
    if (m_rect != nullptr) {
        m_rect->x = m_x;
        m_rect->y = m_y;
        m_rect->w = m_w;
        m_rect->h = m_h;
    }
}

int UIPlaceholderWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    Message record{sender, message, a, b, c, d, {}};
    if (CarriesText(message, m_className) && a != 0) {
        record.text = reinterpret_cast<const char*>(a);
    }
    m_messages.push_back(std::move(record));
    switch (message) {
    case UIM_BINDRECTINFO:
    case UIM_CHATROOM_BINDRECT:
        // Only an entry of the manager's layout is a rectangle; other first arguments are numbers.
        if (a != 0 && g_windowMgr.GetRectInfo().Holds(reinterpret_cast<const void*>(a))) {
            BindRect(reinterpret_cast<UIWindowRect*>(a));
        }
        break;
    case UIM_COMMAND:
        if (g_windowMgr.GetModalWindow() == this) {
            g_windowMgr.SetModalResult(static_cast<int>(a));
        }
        break;
    default: break;
    }
    return 0;
}

// A saved place is taken when the entry has this window's size and the window fits on
// the screen there; otherwise the entry gets the window's own place.
void UIPlaceholderWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    const int screenWidth = ModeScreenWidth();
    const int screenHeight = ModeScreenHeight();
    const bool fits = rect->w == m_w && rect->h == m_h && rect->x >= 0 && rect->x <= screenWidth - m_w &&
                      rect->y >= 0 && rect->y <= screenHeight - m_h;
    if (fits) {
        Move(rect->x, rect->y);
    } else {
        StoreInfo();
    }
}

void UIPlaceholderWnd::SetModeWord(int mode) {
    m_modeWord = mode;
    m_events.push_back("mode " + std::to_string(mode));
}

void UIPlaceholderWnd::SetTitleText(const char* text) {
    m_events.push_back(std::string("title ") + (text != nullptr ? text : ""));
}

void UIPlaceholderWnd::SizeSelf(int width, int height) {
    Create(width, height);
    m_events.push_back("size self");
}

void UIPlaceholderWnd::LayoutSelf() {
    Create(kOwnWidth, kOwnHeight);
    Move((ModeScreenWidth() - kOwnWidth) / 2, (ModeScreenHeight() - kOwnHeight) / 2);
    m_events.push_back("layout self");
}

void UIPlaceholderWnd::SetNaviEmbedded(bool embedded) { m_events.push_back(embedded ? "embedded" : "not embedded"); }

void UIPlaceholderWnd::RefreshNavi() { m_events.push_back("refresh navi"); }

void UIPlaceholderWnd::WriteChatLog() { m_events.push_back("write chat log"); }

void UIPlaceholderWnd::SaveOwnState() { m_events.push_back("save state"); }

void UIPlaceholderWnd::OnStoreSubWndClosed(int index) {
    m_events.push_back("sub window closed " + std::to_string(index));
}

void UIPlaceholderWnd::AddWhisperName(const std::string& name) { m_events.push_back("whisper name " + name); }

void UIPlaceholderWnd::LayoutChatInput(bool active) {
    m_events.push_back(active ? "input line open" : "input line closed");
}

void UIPlaceholderWnd::OpenChatInput() { m_events.push_back("open chat input"); }

void UIPlaceholderWnd::HandleChatName(const char* text) {
    m_events.push_back(std::string("chat name ") + (text != nullptr ? text : ""));
}

void UIPlaceholderWnd::TakeHotKey(int code) { m_events.push_back("hot key " + std::to_string(code)); }

void UIPlaceholderWnd::SetMiniPartyFriend(const std::string& name, int memberId) {
    m_friendName = name;
    m_memberId = memberId;
}

void UIPlaceholderWnd::DrawOverlay() { m_events.push_back("overlay"); }

void UIPlaceholderWnd::DrawOwnButtons() { m_events.push_back("own buttons"); }

void UIPlaceholderWnd::InsertItemLink(const SItemRecord& item) { m_events.push_back("item link " + item.itemIdText); }
