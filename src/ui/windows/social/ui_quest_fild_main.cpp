/*
 * Builds the start page's controls once in Setup and then animates one of them. Setup also fills a
 * table of vertical offsets, which OnProcess steps through on a tick timer to move the button. A
 * click on the button comes back to SendMsg as a command, which is passed to the quest window as a
 * tab change. Setup has to come first: until it has filled the offset table, OnProcess returns
 * before it touches the button.
 */
#include "ui/windows/social/ui_quest_fild_main.h"

#include <algorithm>

#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/win_time.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kFirstTextMsg = 2482;
constexpr int kLastTextMsg = 2487;
constexpr int kLabelMsg = 2490;
constexpr int kWrapLength = 50;
constexpr int kRecommendedTab = 2;
constexpr int kBounceHeight = 10;

std::string QuestItemPath(const std::string& rest) { return std::string(kUIFolder) + "questitem\\" + rest; }

} // namespace

void UIQuestFildMain::Setup(int w, int h) {
    Create(w, h);
    m_pictureName = QuestItemPath("main_sample_title.bmp");
    // Both ends are included, so six messages are joined, with no separator added between them.
    for (int id = kFirstTextMsg; id <= kLastTextMsg; ++id) {
        m_text += MsgStr(id);
    }
    m_button = new UIBitmapButton();
    const std::string picture = QuestItemPath("shortcut_1.bmp");
    for (int look = 0; look < 3; ++look) {
        m_button->SetBitmapName(picture.c_str(), look);
    }
    // A size of at least 1 by 1 is kept even if the pictures report a width or height of 0.
    m_button->Create(std::max(1, m_button->GetLargestWidth()), std::max(1, m_button->GetLargestHeight()));
    m_button->Move(kButtonX, kButtonY);
    m_button->SetId(CMD_GO);
    AddChild(m_button);
    m_label = new UIStaticText();
    m_label->Create(120, 15);
    m_label->m_fontSize = 12;
    m_label->SetText(MsgStr(kLabelMsg), 1);
    m_label->Move(450, 340);
    AddChild(m_label);
    m_viewer = new UITextViewer();
    m_viewer->Setup(47, 190, 295, 150, 1);
    m_viewer->SetBackColor(0xE6, 0xDC, 0xDC);
    AddChild(m_viewer);
    m_viewer->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(m_text.c_str()), kWrapLength, 0, 0);
    // The table runs 0 to 9 and then 10 down to 0, 21 entries in all. Its last and first entries
    // are both 0, so the button rests for two steps at the bottom of each bounce.
    for (int i = 0; i < kBounceHeight; ++i) {
        m_offsets.push_back(i);
    }
    for (int i = kBounceHeight; i >= 0; --i) {
        m_offsets.push_back(i);
    }
}

void UIQuestFildMain::OnDraw() { DrawBitmap(0, 0, LoadUIBitmap(m_pictureName), false); }

void UIQuestFildMain::OnProcess() {
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x60 gives
    // 112 ms.
    m_sinceStep = now - m_lastStep;
    if (m_sinceStep <= m_stepInterval || m_offsets.empty()) {
        return;
    }
    // Restarting from the current tick means a long pause yields one step, not a burst of catch-up
    // steps.
    m_lastStep = now;
    m_accumulated += m_sinceStep;
    // Offsets are subtracted, so the button rises: an offset of 10 puts it at y 290.
    m_button->Move(kButtonX, kButtonY - m_offsets[static_cast<std::size_t>(m_offsetIndex)]);
    m_offsetIndex = (m_offsetIndex + 1) % static_cast<int>(m_offsets.size());
    Invalidate();
}

int UIQuestFildMain::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    if (message == UIM_COMMAND) {
        if (a == CMD_GO) {
            if (UIWindow* quests = g_windowMgr.GetWindow(WID_NEWQUESTWND)) {
                quests->SendMsg(this, UIM_TAB_CHANGED, kRecommendedTab, 0, 0, 0);
            }
        }
        // Other commands end here too and do not reach the base class.
        return 0;
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}
