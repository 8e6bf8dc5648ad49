/*
 * Builds a message box from a title, an optional picture, wrapped text and the buttons of the
 * given type, and reports a single answer. Setup must run first, because it creates the window and
 * the text viewer that later messages use. A button press arrives in SendMsg as a command and goes
 * to Answer, which calls the bound callback or, if there is none, informs the owner. The box then
 * queues its own deletion.
 */
#include "ui/windows/social/ui_normal_mb.h"

#include "app/mode.h"
#include "locale/msg_str.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kDefaultTitle = 3700;
constexpr int kContentTop = 22;
constexpr int kPictureLeft = 10;
constexpr int kTextMargin = 10;
constexpr int kBottomSpace = 55;
constexpr int kBodyTop = 17;
constexpr int kButtonRowFromBottom = 24;
constexpr int kRightButtonFromRight = 46;
constexpr int kLeftButtonFromRight = 91;
constexpr int kReplaceWrapChars = 38;

// ⌊w / 7.5⌋ characters.
int WrapCharsForWidth(int width) { return width * 2 / 15; }

} // namespace

UINormalMB::~UINormalMB() = default;

void UINormalMB::Setup(UIWindow* owner, const char* message, int type, bool defaultIsOk, const char* title, int width,
                       int height, const char* picture) {
    m_owner = owner;
    // The text is copied into the box, so the caller's buffer may go away. Null becomes an empty
    // string here and for the title, since a std::string cannot be built from null.
    m_message = message != nullptr ? message : "";
    const char* shownTitle = title != nullptr ? title : MsgStr(kDefaultTitle);
    m_title = shownTitle != nullptr ? shownTitle : "";
    // Create has to come before MakeButtons, which places the buttons from m_w and m_h.
    Create(width, height);
    Move(static_cast<int>((ModeScreenWidth() - width) * 0.5), static_cast<int>((ModeScreenHeight() - height) * 0.5));
    int left = 0;
    if (picture != nullptr && picture[0] != '\0') {
        auto* bitmap = new UIStaticBitmap();
        bitmap->SetBitmap(picture);
        bitmap->Create(bitmap->GetWidth(), bitmap->GetHeight());
        bitmap->Move(kPictureLeft, kContentTop);
        AddChild(bitmap);
        // The text starts to the right of the picture. A picture 60 wide gives left = 70, so in a
        // box of 280 the text begins at 80 and is 190 wide.
        left = bitmap->GetX() + bitmap->GetWidth();
    }
    m_textViewer = new UITextViewer();
    m_textViewer->Setup(left + kTextMargin, kContentTop, width - left - 2 * kTextMargin, height - kBottomSpace, 0);
    m_textViewer->m_backColor = SkinChipColor(2, 2) | 0xFF000000;
    AddChild(m_textViewer);
    // A box 280 wide wraps at 280 * 2 / 15 = 37 characters.
    m_textViewer->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(m_message.c_str()),
                          WrapCharsForWidth(width), 0, 0);
    MakeButtons(type, defaultIsOk);
}

void UINormalMB::MakeButtons(int type, bool defaultIsOk) {
    const int row = m_h - kButtonRowFromBottom;
    switch (type) {
    case TYPE_OK:
        AddStateButton(*this, UIFile("btn_ok"), m_w - kRightButtonFromRight, row, CMD_OK);
        SetDefaultCommand(CMD_OK);
        SetCancelCommand(WID_NONE);
        break;
    case TYPE_YESNO:
        AddStateButton(*this, UIFile("btn_ok"), m_w - kLeftButtonFromRight, row, CMD_YES);
        AddStateButton(*this, UIFile("btn_cancel"), m_w - kRightButtonFromRight, row, CMD_NO);
        // defaultIsOk matters for this type alone. Cancelling counts as no, whichever button is
        // the default.
        SetDefaultCommand(defaultIsOk ? CMD_YES : CMD_NO);
        SetCancelCommand(CMD_NO);
        break;
    case TYPE_CANCEL:
        AddStateButton(*this, UIFile("btn_cancel"), m_w - kRightButtonFromRight, row, CMD_CANCEL);
        SetDefaultCommand(CMD_CANCEL);
        SetCancelCommand(WID_NONE);
        break;
    default:
        // Any other type gets no buttons and no default or cancel command.
        SetDefaultCommand(WID_NONE);
        SetCancelCommand(WID_NONE);
        break;
    }
}

// One answer per box: a second click before the queued deletion runs is not passed on.
void UINormalMB::Answer(int command) {
    if (m_answered) {
        return;
    }
    // Set before the callback runs, so a command that reaches the box during the callback is
    // ignored as well.
    m_answered = true;
    const auto bound = m_callbacks.find(command);
    // A callback bound to the command takes the owner's place. Even an empty one counts as bound,
    // and the owner is then not told.
    if (bound != m_callbacks.end()) {
        if (bound->second) {
            bound->second();
        }
    } else if (m_owner != nullptr) {
        // The owner is held as a plain pointer, so it must still exist when the box answers.
        m_owner->SendMsg(this, UIM_COMMAND, CMD_NORMALMB_ANSWER, command, 0, 0);
    }
    // Deletion is deferred because this code runs inside the box's own message handling.
    g_windowMgr.DestroyWindowLater(this);
}

int UINormalMB::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: Answer(static_cast<int>(a)); return 0;
    case UIM_REPLACETEXT:
        // Before Setup there is no viewer, and the message is ignored. The old items are cleared
        // first, and the new text wraps at a fixed 38 characters whatever the box's width.
        if (m_textViewer != nullptr) {
            m_message = a != 0 ? reinterpret_cast<const char*>(a) : "";
            m_textViewer->ClearItems();
            m_textViewer->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(m_message.c_str()),
                                  kReplaceWrapChars, 0, 0);
            Invalidate();
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UINormalMB::OnDraw() {
    DrawTitleBar(true, m_title.c_str(), 0);
    DrawBackground(kBodyTop, 0, nullptr);
}
