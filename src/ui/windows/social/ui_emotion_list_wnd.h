// The emotion list: the emotions of the data scripts as animated sprite buttons in pages
// of 30. A click copies an emotion's chat text into the short-cut window's focused line
// or the chat input line; a double click performs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UISpriteButton;
class UITextButton;
struct UIWindowRect;

class UIEmotionListWnd : public UIFrameWnd {
public:
    static constexpr int kPerPage = 30;
    static constexpr int kCell = 47;
    static constexpr int kLeft = 11;
    static constexpr int kTop = 28;
    static constexpr int CMD_EMOTION = 272;
    static constexpr int CMD_PREVIOUS = 305;
    static constexpr int CMD_NEXT = 306;

    UIEmotionListWnd();

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetCount() const { return m_count; }
    int GetPage() const { return m_page; }
    int GetPages() const { return m_pages; }
    int GetHover() const { return m_hover; }
    UITextButton* GetPreviousButton() const { return m_previous; }
    UITextButton* GetNextButton() const { return m_next; }

private:
    int Columns() const { return (m_w - kLeft) / kCell; }
    int EmotionIndex() const { return m_hover + (m_page - 1) * kPerPage; }
    bool HoversEmotion() const { return m_hover >= 0 && m_hover < kPerPage && EmotionIndex() < m_count; }
    void Relayout();
    std::string PageText() const;

    int m_lastHover = -1;
    int m_hover = -1;
    UIWindowRect* m_rect = nullptr;
    int m_count = 0;
    int m_perPage = kPerPage;
    std::vector<UISpriteButton*> m_buttons;
    UITextButton* m_previous = nullptr;
    UITextButton* m_next = nullptr;
    int m_page = 1;
    int m_pages = 0;
};
