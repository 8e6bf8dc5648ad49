// The right-hand page of the quest window: one quest's title, description with its
// objectives and the player's counts, reward, up to two NPC views that start route
// guidance when clicked, and a time line with the limit and the end date.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_window.h"

class UIStaticText;
class UITextViewer;
struct SQuestHuntEntry;

class UIQuestInfoNpcWnd : public UIWindow {
public:
    static constexpr int kPictureWidth = 75;
    static constexpr int kPictureHeight = 125;

    UIQuestInfoNpcWnd() = default;

    void OnDraw() override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;

    void Setup(int w, int h);
    void SetNpc(const std::string& displayName, const std::string& spriteName);
    void SetNaviTarget(const std::string& naviName, int first, int second);

    const std::string& GetSpriteName() const { return m_spriteName; }
    const std::string& GetNaviName() const { return m_naviName; }
    UIStaticText* GetNameLabel() const { return m_nameLabel; }

private:
    void DrawPicture();

    std::string m_spriteName;
    std::string m_naviName;
    int m_first = 0;
    int m_second = 0;
    UIStaticText* m_nameLabel = nullptr;
};

class UIQuestInfoWnd : public UIWindow {
public:
    static constexpr int kWrapLength = 40;

    UIQuestInfoWnd() = default;

    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void Setup(int w, int h);
    void ShowQuest(int questId, bool force);

    // The two parts of the time line: the limit as hours, minutes and seconds, and the
    // end date of a quest the player has (none for a year of 1970 or earlier).
    static std::string DurationText(std::int32_t limitMs);
    static std::string EndText(const SQuestHuntEntry& record);

    bool IsShown() const { return m_shown; }
    int GetCurrentQuest() const { return m_currentQuest; }
    const std::string& GetDescription() const { return m_description; }
    UIStaticText* GetTitleLabel() const { return m_titleLabel; }
    UIStaticText* GetTimeLabel() const { return m_timeLabel; }
    UITextViewer* GetDescriptionViewer() const { return m_descViewer; }
    UITextViewer* GetRewardViewer() const { return m_rewardViewer; }

private:
    std::string m_description;
    UIStaticText* m_titleLabel = nullptr;
    UIStaticText* m_timeLabel = nullptr;
    UIQuestInfoNpcWnd* m_npc1 = nullptr;
    UIQuestInfoNpcWnd* m_npc2 = nullptr;
    UITextViewer* m_descViewer = nullptr;
    UITextViewer* m_rewardViewer = nullptr;
    bool m_shown = false;
    int m_currentQuest = 0;
};
