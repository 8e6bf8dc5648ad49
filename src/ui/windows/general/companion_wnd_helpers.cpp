/*
 * Holds the steps that several companion windows would otherwise repeat: restoring a saved
 * position, making the name input, confirming a new name and sending a feed request. Each function
 * works on what its caller passes in and keeps no state of its own. AskRename only reports an
 * answer; sending the accepted name is left to the caller.
 */
#include "ui/windows/general/companion_wnd_helpers.h"

#include "app/mode.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/ui_normal_mb.h"

namespace {

constexpr int kDefaultX = 150;
constexpr int kDefaultY = 100;
constexpr int kDefaultWidth = 280;
// Counted in bytes, so the longest accepted name has 23, and a double-byte character uses two of
// them.
constexpr std::size_t kNameLimit = 24;
constexpr int kTaggedNameMsg = 2812;
constexpr int kFeedQuestion = 601;
constexpr int kBoxWidth = 280;
constexpr int kBoxHeight = 120;
// Red in the 0x00BBGGRR order of a Windows colour, where the low byte is red.
constexpr DWORD kRed = 0x0000FF;

int ShowBox(const std::string& text, int kind) {
    return g_windowMgr.ShowMessageBox(text.c_str(), kind, 0, 0, 0, "message", kBoxWidth, kBoxHeight, 0);
}

} // namespace

void BindCompanionRect(UIWindow& window, const char* className, UIWindowRect* rect, int defaultHeight) {
    // Without a saved rectangle the window stays where it is.
    if (rect == nullptr) {
        return;
    }
    // The size is tested first, so IsWindowRectValid sees only rectangles with a positive width
    // and height. The defaults are written through the pointer, which also repairs the caller's
    // saved copy.
    if (rect->w <= 0 || rect->h <= 0 ||
        !IsWindowRectValid(className, *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        rect->x = kDefaultX;
        rect->y = kDefaultY;
        rect->w = kDefaultWidth;
        rect->h = defaultHeight;
    }
    // Only the position is applied; the window is not resized to rect->w and rect->h here.
    window.Move(rect->x, rect->y);
}

UIEditCtrl2* AddCompanionNameInput(UIWindow& window, int x, int y, bool hidden, const char* name) {
    auto* input = new UIEditCtrl2();
    input->Create(80, 16);
    input->m_maxLength = 50;
    input->SetBackColor(232, 232, 232);
    // A hidden input still exists and holds its text: at -100 its 80 x 16 area ends at -20 and
    // -84, outside the window's top left corner.
    input->Move(hidden ? kOutOfSight : x, hidden ? kOutOfSight : y);
    window.AddChild(input);
    input->SetText(name != nullptr ? name : "");
    return input;
}

RenameAnswer AskRename(const std::string& name, int tooLongMsg, int confirmMsg) {
    if (name.size() >= kNameLimit) {
        ShowBox(MsgStr(tooLongMsg), UIMessageBox::KIND_OK);
        return RenameAnswer::Refused;
    }
    if (UIWindow::HasTextTag(name)) {
        ShowBox(MsgStr(kTaggedNameMsg), UIMessageBox::KIND_OK);
        return RenameAnswer::Refused;
    }
    // The name is passed as an argument and not joined into the format, so a '%' in it is not read
    // as a conversion.
    const std::string question = FormatMsgText(MsgStr(confirmMsg), {name});
    // Only CMD_NO counts as Cancelled; any other result of the box is Accepted.
    return ShowBox(question, UIMessageBox::KIND_YESNO) == CMD_NO ? RenameAnswer::Cancelled : RenameAnswer::Accepted;
}

UINormalMB* OpenFeedConfirmation(UIWindow& owner) {
    auto* box = new UINormalMB();
    box->Setup(&owner, MsgStr(kFeedQuestion), UINormalMB::TYPE_YESNO, true, nullptr, kBoxWidth, kBoxHeight, nullptr);
    g_windowMgr.AddWindow(box);
    return box;
}

void FeedUnlessTrading(int refusalMsg, int request) {
    // The trade window is looked up when the request is about to go out, so a trade opened after
    // the feed question was shown still blocks it.
    if (g_windowMgr.GetWindow(WID_EXCHANGEWND) != nullptr) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(refusalMsg)), kRed, 0, 0);
        return;
    }
    SendGameModeRequest(request, 1);
}
