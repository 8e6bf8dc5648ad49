// The two upper levels of a quest tree page: an episode row (a picture banner that opens
// and closes its chapters) and a chapter row (an arrow box and a caption that open and
// close its quest rows). Chapter rows and quest rows are children of the page, not of
// the row above them; the page lays every visible row out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UIBitmapButton;
class UICheckBox;
class UIStaticText;
class UITextButton;

class UIQuestItem : public UIWindow {
public:
    static constexpr int CMD_TOGGLE = 173;
    static constexpr int CMD_ARROW = 202;
    // The text of a quest the player does not have, after the chapter's first.
    static constexpr const char* kMaskedText = "????????????";

    UIQuestItem() = default;

    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void Setup(int w, int h, int listIndex, int episode, int chapter);
    void BuildQuestButtons();
    void SetExpanded(bool flag);
    void EnableCaption();
    // Clears the arrow box without its notification (which would toggle the chapter).
    void UncheckArrowQuiet();

    bool IsExpanded() const { return m_expanded; }
    int GetKnownCount() const { return m_knownCount; }
    UITextButton* GetCaption() const { return m_caption; }
    UICheckBox* GetArrowBox() const { return m_arrowBox; }
    const std::vector<UITextButton*>& GetQuestButtons() const { return m_questButtons; }

private:
    void UpdateCaption();

    UITextButton* m_caption = nullptr;
    UICheckBox* m_arrowBox = nullptr;
    int m_chapter = 0;
    int m_episode = 0;
    int m_listIndex = 0;
    bool m_expanded = false;
    std::vector<UITextButton*> m_questButtons;
    std::string m_chapterName;
    int m_knownCount = 0;
};

class UIQuestFild : public UIWindow {
public:
    static constexpr int CMD_TOGGLE = 173;

    UIQuestFild() = default;

    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The page is the episode's parent; it must be set before the chapters are made.
    void Setup(UIWindow& page, int w, int h, int listIndex, int episode);
    void SetExpanded(bool flag);

    bool IsExpanded() const { return m_expanded; }
    UIStaticText* GetLabel() const { return m_label; }
    UIBitmapButton* GetBanner() const { return m_banner; }
    const std::vector<UIQuestItem*>& GetChapters() const { return m_chapters; }

private:
    UIBitmapButton* m_banner = nullptr;
    UIStaticText* m_label = nullptr;
    int m_listIndex = 0;
    int m_episode = 0;
    std::vector<UIQuestItem*> m_chapters;
    bool m_expanded = false;
};

// A quest row: a text button whose command id is the quest id, cut to 150 pixels with the
// whole title as its tool tip when wider.
UITextButton* MakeQuestRowButton(const std::string& title, int questId);
// Whether the player's quest list holds the quest.
bool PlayerHasQuest(int questId);
// Rebuilds the rows of the quest window's current page, when the window is open.
void RebuildQuestWndList();
