// UIWindowMgr: the manager codes of game code (chat lines, the chat window, the loading
// and candidate windows, whisper windows) and the small operations that deliver one
// message to one kind of window.
#include <cstring>
#include <vector>

#include "app/mode.h"
#include "ui/controls/text_wrap.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"

namespace {

// Turns numeric manager codes into messages for particular windows, and keeps chat text while
// there is no window to show it. Both add-line codes go through AddChatLine, which sends straight
// to the chat window if it is open and otherwise wraps the text into m_chatLines;
// FlushPendingChatLines later hands those lines to a chat window. Whisper windows are keyed by
// partner name in m_whisperWindows: the map refuses a second window for a name, and its size sets
// how far a new window is shifted.
constexpr DWORD kWhite = 0xFFFFFF;
constexpr int kWhisperWidth = 280;
constexpr int kWhisperHeight = 120;
constexpr int kWhisperCascade = 17;
constexpr int kMiniPartyCommand = 34;
constexpr int kWhisperNotice = 48;

bool IsNoMessageText(const char* text) { return std::strcmp(text, "No Msg") == 0 || std::strcmp(text, "NO MSG") == 0; }

} // namespace

// Returns 0 for every code except UIMGR_OPENWHISPER, which gives 1 when a new window was made. An
// already open whisper window for that name therefore also gives 0, and DeliverWhisper relies on
// this to tell a first whisper from a later one.
int UIWindowMgr::SendMsg(int code, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
    switch (code) {
    case UIMGR_ADDCHATLINE: AddChatLine(UIM_ADDCHATLINE, a, b, c, d); break;
    case UIMGR_ADDCHATLINE2: AddChatLine(UIM_ADDCHATLINE2, a, b, c, d); break;
    case UIMGR_CHATTEXT15:
        if (UIWindow* chat = GetWindow(WID_NEWCHATWND)) {
            chat->SendMsg(nullptr, UIM_CHATTEXT, a, 0, 0, 0);
        }
        break;
    case UIMGR_SHOWCHAT:
        // During playback the replay's own option decides whether chat may be shown or made.
        // UIM_CHATSHOWN below goes out either way, provided the window exists.
        if (!IsReplayPlayingBack() || GetReplayOptionByte(kReplayShowChat) != 0) {
            m_chatShown = 1;
            UIWindow* chat = GetWindow(WID_NEWCHATWND);
            if (chat == nullptr) {
                chat = MakeWindow(WID_NEWCHATWND);
            }
            if (chat != nullptr) {
                chat->SetShow(1);
                BringToFront(chat);
            }
        }
        if (UIWindow* chat = GetWindow(WID_NEWCHATWND)) {
            chat->SendMsg(nullptr, UIM_CHATSHOWN, 0, 0, 0, 0);
        }
        break;
    case UIMGR_LOADINGMSG:
        if (UIWindow* loading = GetWindow(WID_LOADINGWND)) {
            loading->SendMsg(nullptr, UIM_LOADINGTEXT, a, 0, 0, 0);
        }
        break;
    case UIMGR_CHATROOMLINE:
        if (UIWindow* room = GetWindow(WID_CHATROOMWND)) {
            room->SendMsg(nullptr, UIM_ADDCHATLINE, a, b, 0, 0);
        }
        break;
    case UIMGR_SAVECHATLOG:
    case UIMGR_SAVECHATROOMLOG:
        if (UIWindowHooks* owner = HooksOf(GetWindow(code == UIMGR_SAVECHATLOG ? WID_NEWCHATWND : WID_CHATROOMWND))) {
            owner->WriteChatLog();
        }
        break;
    case UIMGR_IMECANDIDATES:
    case UIMGR_IMECANDIDATES2:
        if (UIWindow* candidates = MakeWindow(WID_CANDIDATEWND)) {
            candidates->SendMsg(nullptr, UIM_SETCANDIDATES, a, b, 0, 0);
        }
        break;
    case UIMGR_CLOSECANDIDATES: DeleteWindow(WID_CANDIDATEWND); break;
    case UIMGR_OPENWHISPER:
        return OpenWhisperWindow(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b),
                                 reinterpret_cast<const char*>(c)) != nullptr
                   ? 1
                   : 0;
    case UIMGR_WHISPERBROADCAST: {
        // The windows are copied out first because a handler may open or close whisper windows and
        // so change the map. HoldsReference then skips a window that has gone since the copy was
        // taken.
        std::vector<UIWindow*> windows;
        for (const auto& entry : m_whisperWindows) {
            windows.push_back(entry.second);
        }
        for (UIWindow* window : windows) {
            if (HoldsReference(window)) {
                window->SendMsg(nullptr, UIM_WHISPERBROADCAST, a, 0, 0, 0);
            }
        }
        break;
    }
    default: break;
    }
    return 0;
}

void UIWindowMgr::AddChatLine(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
    if (IsReplayPlayingBack() && GetReplayOptionByte(kReplayShowChat) == 0) {
        return;
    }
    const char* text = a != 0 ? reinterpret_cast<const char*>(a) : "";
    // Colour 0 stands for "not given" and becomes white, so a caller cannot ask for pure black.
    const DWORD colour = b == 0 ? kWhite : static_cast<DWORD>(b);
    if (UIWindow* chat = GetWindow(WID_NEWCHATWND)) {
        if (!IsNoMessageText(text)) {
            chat->SendMsg(nullptr, message, reinterpret_cast<std::intptr_t>(text), colour, c, d);
        }
        return;
    }
    // The wrapped pieces land in a list kept between calls, so that wrapping builds no
    // list of its own for every line.
    static std::vector<std::string> lines;
    // The strings of the previous call were moved from but still count as elements, so they must
    // go before new pieces are added.
    lines.clear();
    WrapTextByLength(text, lines, kChatWrapBytes);
    for (std::string& line : lines) {
        m_chatLines.push_back({std::move(line), colour});
    }
    // Drops the oldest lines first: with three lines over the limit, the first three are erased
    // and the newest stay.
    if (m_chatLines.size() > kMaxPendingChatLines) {
        m_chatLines.erase(m_chatLines.begin(),
                          m_chatLines.begin() + static_cast<std::ptrdiff_t>(m_chatLines.size() - kMaxPendingChatLines));
    }
}

// The window must not be null. Queued lines arrive as plain UIM_ADDCHATLINE with their text and
// colour, since the queue keeps neither the message code nor the two extra arguments.
void UIWindowMgr::FlushPendingChatLines(UIWindow* chatWindow) {
    std::vector<ChatLine> lines;
    // Swapping empties the queue before anything is sent, so a line queued by a handler cannot
    // disturb this loop. The text pointers are valid only until this method returns.
    lines.swap(m_chatLines);
    for (const ChatLine& line : lines) {
        chatWindow->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.text.c_str()), line.colour,
                            0, 0);
    }
}

UIWindow* UIWindowMgr::OpenWhisperWindow(const char* name, const char* note, const char* text) {
    // The null test must come first, because the lookup builds a std::string from the name.
    if (name == nullptr || m_whisperWindows.count(name) != 0) {
        return nullptr;
    }
    UIWindow* window = MakeWindowOfClass("UIWhisperWnd", 0);
    window->Create(kWhisperWidth, kWhisperHeight);
    AddWindow(window);
    UIWindowRect& layout = m_rectInfo[RECT_WHISPER];
    window->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&layout), 0, 0, 0);
    window->SetShow(1);
    if (UIWindowHooks* hooks = HooksOf(window)) {
        if (UIWhisperFields* fields = hooks->GetWhisperFields()) {
            fields->partnerName = name;
            // Name "Ann" with note "GuildMember" gives "Ann  (GuildMember)  *^_^*"; without a note
            // the title is just the name.
            fields->title = note == nullptr ? std::string(name) : std::string(name) + "  (" + note + ")  *^_^*";
            if (text != nullptr) {
                fields->partnerCode = text;
            }
        }
    }
    // Counted before the new window is registered, so the first whisper window gets offset 0 and
    // the third gets 34.
    const int count = static_cast<int>(m_whisperWindows.size());
    const int offset = kWhisperCascade * count;
    if (count > 0) {
        const int screenWidth = ScreenWidth() - kWhisperCascade;
        const int screenHeight = ScreenHeight() - kWhisperCascade;
        // Tries the shared layout position plus the offset, then the offset from the screen
        // corner, and otherwise leaves the window where it is. With layout x 100, width 280 and
        // two windows open, x becomes 134 and the right edge 414 must stay below the screen width
        // less 17.
        if (layout.x + offset > 0 && layout.x + offset + layout.w < screenWidth && layout.y + offset > 0 &&
            layout.y + offset + layout.h < screenHeight) {
            window->Move(layout.x + offset, layout.y + offset);
        } else if (offset + layout.w < screenWidth && offset + layout.h < screenHeight) {
            window->Move(offset, offset);
        }
    }
    RegisterWhisperWindow(name, window);
    if (UIWindowHooks* chat = HooksOf(GetWindow(WID_NEWCHATWND))) {
        chat->AddWhisperName(name);
    }
    return window;
}

void UIWindowMgr::SendToMiniPartyWindow(int memberId, std::intptr_t a, std::intptr_t b) {
    for (UIWindow* window : m_miniPartyWindows) {
        UIWindowHooks* hooks = HooksOf(window);
        if (hooks != nullptr && hooks->GetMiniPartyMemberId() == memberId) {
            // Returning right after the send keeps the loop from going on over a list the handler
            // may have changed.
            window->SendMsg(nullptr, UIM_COMMAND, kMiniPartyCommand, memberId, a, b);
            return;
        }
    }
}

void UIWindowMgr::NotifyWhisperWindow(const char* name) {
    if (name == nullptr) {
        return;
    }
    if (UIWindow* window = GetWhisperWindow(name)) {
        window->SendMsg(nullptr, kWhisperNotice, 0, 0, 0, 0);
    }
}
