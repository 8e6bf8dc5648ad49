// One quest of the player's quest log: its icon and wrapped name, its description and
// summary texts, the monsters to hunt with the count of the chosen one, and its time. A
// drop-down list chooses whose count is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UIStaticText;
class UITextViewer;

class UIQuestDetailWnd : public UIFrameWnd {
public:
    // a: quest id.
    static constexpr int UIM_SHOWDETAIL = 61;
    static constexpr int CMD_TARGET_LIST = 218;
    static constexpr int kMaxTargets = 3;
    static constexpr int kTimeFields = 7;
    static constexpr int kNameWidth = 200;

    UIQuestDetailWnd();
    ~UIQuestDetailWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The time line ("%d/%d %2d:%2d" of fields 2 to 5); empty while fields 4 and 5 are 0.
    std::string TimeText() const;
    // The hunted count of the chosen target as drawn; empty without targets.
    std::string CountText() const;
    // The quest name's lines as drawn.
    std::vector<std::string> NameLines() const;

    int GetQuest() const { return m_quest; }
    int GetTargetCount() const { return m_targets; }
    int GetChosenTarget() const { return m_chosenTarget; }
    // Field n, 1 to 7.
    std::int16_t GetTimeField(int n) const { return m_timeFields[n - 1]; }
    const std::vector<std::string>& GetTargetNames() const { return m_targetNames; }
    UIStaticText* GetTargetLabel() const { return m_targetLabel; }
    UITextViewer* GetDescriptionViewer() const { return m_descriptionViewer; }
    UITextViewer* GetSummaryViewer() const { return m_summaryViewer; }
    const std::string& GetTitleText() const { return m_titleText; }

private:
    void ShowQuest(int questId);
    void RefreshQuest();
    void ChooseTarget(int index);
    void OpenTargetList();

    UITextViewer* m_descriptionViewer = nullptr;
    UITextViewer* m_summaryViewer = nullptr;
    std::string m_titleText;
    int m_quest = 0;
    std::uint8_t m_targets = 0;
    std::uint8_t m_chosenTarget = 0;
    std::int16_t m_targetCounts[kMaxTargets] = {};
    std::int16_t m_timeFields[kTimeFields] = {};
    UIStaticText* m_targetLabel = nullptr;
    std::vector<std::string> m_targetNames;
};
