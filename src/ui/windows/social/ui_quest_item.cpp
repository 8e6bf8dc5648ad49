/*
 * Builds and toggles the rows of a quest tree page. An episode row creates its chapter rows, and
 * each chapter creates its quest buttons, all as children of the page. Opening or closing a row
 * changes show flags and then asks the quest window to rebuild its list, which gives the rows
 * their new places. Counts of quests the player has go upward: each chapter counts its own, and
 * the episode adds them up for its banner text.
 */
#include "ui/windows/social/ui_quest_item.h"

#include <algorithm>

#include "gamedata/quest_mgr.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_new_quest_wnd.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kRowTextWidth = 150;

std::string UIPath(const std::string& rest) { return std::string(kUIFolder) + rest; }

std::string WithCount(const std::string& name, int count) { return name + "(" + std::to_string(count) + ")"; }

} // namespace

UITextButton* MakeQuestRowButton(const std::string& title, int questId) {
    auto* button = new UITextButton();
    button->SetText(title.c_str(), 0, 0, kFontSize, false, false);
    button->FitToText();
    if (button->GetWidth() > kRowTextWidth) {
        button->SetTextClipped(kRowTextWidth, button->GetHeight());
        button->SetToolTip(title.c_str());
    }
    // UIQuestItem::SetExpanded reads the id back to look the quest up, so it must stay the quest
    // id.
    button->SetId(questId);
    return button;
}

bool PlayerHasQuest(int questId) { return g_gameState.FindQuest(questId) != nullptr; }

void RebuildQuestWndList() {
    // The cast gives null both for a missing window and for one of another type, so one test
    // covers both.
    if (auto* window = dynamic_cast<UINewQuestWnd*>(g_windowMgr.GetWindow(WID_NEWQUESTWND))) {
        window->RebuildCurrentList();
    }
}

// ---- chapter row ----

void UIQuestItem::Setup(int w, int h, int listIndex, int episode, int chapter) {
    Create(w, h);
    m_listIndex = listIndex;
    m_episode = episode;
    m_chapter = chapter;
    CQuestMgr* quests = CQuestMgr::GetInstance();
    const std::string name = quests != nullptr ? quests->GetChapterInfo(listIndex, episode, chapter).name : "Error";
    m_arrowBox = new UICheckBox();
    m_arrowBox->SetBitmaps(UIPath("basic_interface\\txtdown_btn_a.bmp").c_str(),
                           UIPath("basic_interface\\txtup_btn_a.bmp").c_str());
    m_arrowBox->Create(18, 9);
    m_arrowBox->Move(0, 2);
    m_arrowBox->SetCheckQuiet(0);
    m_arrowBox->SetId(CMD_ARROW);
    AddChild(m_arrowBox);
    m_caption = new UITextButton();
    m_caption->SetText(name.c_str(), 0, 0, kFontSize, false, false);
    m_caption->FitToText();
    m_caption->Move(15, 0);
    m_caption->SetId(CMD_TOGGLE);
    m_caption->SetEnabled(true);
    AddChild(m_caption);
    // Must be set before the buttons are built, as BuildQuestButtons makes the caption from it.
    m_chapterName = name;
    BuildQuestButtons();
}

// Needs the row to have its parent page already; without one no quest rows are made. It adds to
// m_questButtons without clearing it, so every call appends another set.
void UIQuestItem::BuildQuestButtons() {
    m_knownCount = 0;
    CQuestMgr* quests = CQuestMgr::GetInstance();
    UIWindow* page = GetParent();
    if (quests != nullptr && page != nullptr) {
        // The last counted entry is left out: a count of 5 gives entries 0 to 3, and a count of 0
        // gives -1, so the loop does not run.
        const int count = quests->GetQuestCount(m_listIndex, m_episode, m_chapter) - 1;
        for (int q = 0; q < count; ++q) {
            const SQuestEntryInfo info = quests->GetQuestInfo(m_listIndex, m_episode, m_chapter, q);
            // The name "Error" marks an entry that could not be read. It gets no button, so
            // positions in m_questButtons can differ from quest indexes.
            if (info.name == "Error") {
                continue;
            }
            UITextButton* button = MakeQuestRowButton(info.name, info.questId);
            // Stays disabled until SetExpanded first runs for this chapter.
            button->SetEnabled(false);
            if (PlayerHasQuest(info.questId)) {
                ++m_knownCount;
            }
            page->AddChild(button);
            m_questButtons.push_back(button);
        }
    }
    if (m_knownCount > 0) {
        m_caption->SetText(WithCount(m_chapterName, m_knownCount).c_str(), 0, 0, kFontSize, true, false);
        m_caption->FitToText();
    } else {
        m_caption->SetCaption(m_chapterName.c_str());
    }
}

void UIQuestItem::UpdateCaption() {
    if (m_knownCount > 0) {
        m_caption->SetText(WithCount(m_chapterName, m_knownCount).c_str(), 0, 0, kFontSize, true, false);
        m_caption->FitToText();
    } else {
        m_caption->SetCaption(m_chapterName.c_str());
        m_caption->Invalidate();
    }
}

// Recounts the player's quests on closing as well as opening, so the caption follows the quest
// list as it is now. If a chapter has rows A, B and C and the player has only B, then A and B show
// their titles, C is masked and the count is 1.
void UIQuestItem::SetExpanded(bool flag) {
    m_knownCount = 0;
    m_expanded = flag;
    for (std::size_t k = 0; k < m_questButtons.size(); ++k) {
        UITextButton* button = m_questButtons[k];
        // Enabled always; shown only while the chapter is open.
        button->SetEnabled(true);
        button->SetShow(flag ? 1 : 0);
        // 1 marks a row with its title readable; it is set to 0 below for a masked one.
        button->m_userValue = 1;
        const int questId = button->GetId();
        if (PlayerHasQuest(questId)) {
            button->SetText(button->GetText().c_str(), 0, 0, kFontSize, true, false);
            ++m_knownCount;
        } else {
            // The first row keeps its title even when the player lacks the quest; later ones are
            // masked.
            button->SetText(k > 0 ? kMaskedText : button->GetText().c_str(), 0, 0, kFontSize, false, false);
            if (k > 0) {
                button->m_userValue = 0;
            }
        }
        button->FitToText();
    }
    UpdateCaption();
    // Comes after the show flags and text widths are final, as the list is rebuilt from these
    // rows.
    RebuildQuestWndList();
    Invalidate();
}

void UIQuestItem::EnableCaption() {
    m_caption->SetEnabled(true);
    m_caption->Invalidate();
}

void UIQuestItem::UncheckArrowQuiet() {
    m_arrowBox->SetCheckQuiet(0);
    m_arrowBox->Invalidate();
}

int UIQuestItem::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    if (message == UIM_COMMAND && a == CMD_ARROW) {
        // The arrow takes the same path as a click on the caption, so both toggle through one
        // place.
        return SendMsg(this, UIM_LINKCLICK, CMD_TOGGLE, 0, 0, 0);
    }
    if (message == UIM_LINKCLICK && a == CMD_TOGGLE) {
        SetExpanded(!m_expanded);
        // Set quietly so that the arrow follows the new state without sending a command that would
        // toggle the chapter back.
        m_arrowBox->SetCheckQuiet(m_expanded ? 1 : 0);
        m_arrowBox->Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}

// ---- episode row ----

void UIQuestFild::Setup(UIWindow& page, int w, int h, int listIndex, int episode) {
    Create(w, h);
    m_listIndex = listIndex;
    m_episode = episode;
    CQuestMgr* quests = CQuestMgr::GetInstance();
    SQuestEntryInfo info;
    // Without a quest manager the row is still built, with default texts and no chapters.
    if (quests != nullptr) {
        info = quests->GetEpisodeInfo(listIndex, episode);
    }
    m_banner = new UIBitmapButton();
    const std::string picture = UIPath("questitem\\" + info.secondText);
    for (int look = 0; look < 3; ++look) {
        m_banner->SetBitmapName(picture.c_str(), look);
    }
    m_banner->Create(std::max(1, m_banner->GetLargestWidth()), std::max(1, m_banner->GetLargestHeight()));
    m_banner->Move(0, 0);
    m_banner->SetId(CMD_TOGGLE);
    AddChild(m_banner);
    m_label = new UIStaticText();
    m_label->Create(320, 20);
    m_banner->AddChild(m_label);
    int sum = 0;
    const int chapters = quests != nullptr ? quests->GetChapterCount(listIndex, episode) : 0;
    for (int k = 0; k < chapters; ++k) {
        auto* chapter = new UIQuestItem();
        // Must come before the chapter's Setup, which reaches the page through GetParent to add
        // the quest buttons.
        page.AddChild(chapter);
        chapter->Setup(178, 15, listIndex, episode, k);
        chapter->SetShow(0);
        m_chapters.push_back(chapter);
        // Summed only while the row is built; a later recount in a chapter does not change this
        // label.
        sum += chapter->GetKnownCount();
    }
    const std::string text = sum > 0 ? info.name + "(" + std::to_string(sum) + ")" : info.name;
    const int width = UIWindow::GetTextWidth(text.c_str(), 0, 0, 12);
    m_label->m_fontSize = 12;
    // Text wider than the row is shortened and kept whole in the tool tip. Narrower text is
    // centred: 200 pixels in a row of 320 starts at 60.
    if (width > w) {
        m_label->SetText(UIFrameWnd::EllipsizeToWidth(text, w, 0, 12, false).c_str(), 0);
        m_banner->SetToolTip(text.c_str());
        m_label->Move(0, 5);
    } else {
        m_label->SetText(text.c_str(), 0);
        m_label->Move((w - width) / 2, 5);
    }
}

void UIQuestFild::SetExpanded(bool flag) {
    m_expanded = flag;
    for (UIQuestItem* chapter : m_chapters) {
        chapter->SetShow(flag ? 1 : 0);
        if (flag) {
            chapter->EnableCaption();
        } else {
            // Quest rows belong to the page, so hiding the chapter row does not hide them; closing
            // the chapter does. The episode therefore reopens with its chapters closed.
            // SetExpanded leaves the arrow alone, so it is cleared separately.
            chapter->SetExpanded(false);
            chapter->UncheckArrowQuiet();
        }
    }
    RebuildQuestWndList();
}

int UIQuestFild::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    if (message == UIM_COMMAND && a == CMD_TOGGLE) {
        SetExpanded(!m_expanded);
        if (GetParent() != nullptr) {
            GetParent()->Invalidate();
        }
    }
    // Reached after a toggle too, so the base class also sees the command, unlike in the chapter
    // row.
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}
