// The NPC shop's question "buy or sell?", and the base of every accept box: a message-box
// face with one text view, a subject id (the NPC, the requester or a value) and buttons
// that each send one answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UITextViewer;

class UIChooseSellBuyWnd : public UIFrameWnd {
public:
    enum : int {
        UIM_SETNPC = 28, // a: NPC id
    };
    enum : int { CMD_SELL = 212, CMD_BUY = 213 };
    enum : WORD { kChunkBegin = 20850, kChunkEnd = 20851 };
    // The text view's wrap values: 38 bytes by width, or 38 bytes as plain text.
    static constexpr int kWrap = 38;
    static constexpr int kPlainWrap = 138;

    UIChooseSellBuyWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    UITextViewer* GetTextView() const { return m_textView; }
    int GetValue() const { return m_value; }

protected:
    // The text view at (10, 22), (w - 20) x (h - 55), on the skin's face colour.
    void MakeTextView(int width, int height);
    // Empties the view and shows the text.
    void ShowText(const std::string& text, int wrap);
    void AddText(const std::string& text, int wrap);

    // The subject of the question (an NPC, a requester, a value).
    int m_value = 0;
    UITextViewer* m_textView = nullptr;

private:
    void Answer(int command);
    void Restore(const BYTE* bytes, std::size_t size);
};
