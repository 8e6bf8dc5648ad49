#include "ui/windows/general/ui_exchange_accept_wnd.h"

#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kTextX = 10;
constexpr int kTextY = 22;
constexpr int kTextSideSpace = 20;
constexpr int kTextBottomSpace = 55;
constexpr int kButtonRowFromBottom = 24;
constexpr int kAcceptFromRight = 91;
constexpr int kRefuseFromRight = 46;
constexpr int kBodyTop = 17;

} // namespace

void UIExchangeAcceptWnd::OnCreate(int width, int height) {
    m_textView = new UITextViewer();
    m_textView->Setup(kTextX, kTextY, width - kTextSideSpace, height - kTextBottomSpace, 0);
    AddChild(m_textView);
    const int row = height - kButtonRowFromBottom;
    AddStateButton(*this, UIFile("btn_ok"), width - kAcceptFromRight, row, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), width - kRefuseFromRight, row, CMD_CANCEL);
    SetDefaultCommand(CMD_OK);
}

void UIExchangeAcceptWnd::OnDraw() {
    DrawTitleBar(true, "", 0);
    DrawBackground(kBodyTop, 0, nullptr);
}
