// The window in which a non-player character talks: its text, wrapped and scrollable,
// and a row of buttons at the bottom right ("next" or "close" in the game, agree and
// disagree on the login agreement screen) whose click goes to the current mode.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UITextViewer;
struct UIWindowRect;

// One time stamp of the last accepted NPC click, shared by the dialog and the menu: a
// click within 300 ms of it is ignored. True (and the stamp moves on) when accepted.
bool AcceptNpcClick();
// Forgets the stamp (tests, a new game).
void ResetNpcClickTime();
// While the mail compose window is open the NPC windows take no message: the chat shows
// message 2730 and the caller drops the message. True when refused.
bool RefuseWhileComposingMail();
// A layout record of another size, or off the UI screen, is reset to (x, y, width, height);
// the window then moves to the record's place.
void BindNpcWindowRect(UIWindow& window, UIWindowRect& rect, int x, int y, int width, int height);

class UISayDialogWnd : public UIFrameWnd {
public:
    enum : int {
        UIM_SAY_SHOWNEXT = 25,
        UIM_SAY_ADDTEXT = 26,
        UIM_SAY_REMOVEBUTTON = 32,
        UIM_SAY_SHOWCLOSE = 63,
        UIM_SAY_SETBUTTONMSG = 80,
        UIM_SAY_ADDBUTTON = 85,
        UIM_SAY_DROPBUTTON = 86,
    };
    enum : WORD {
        kChunkBegin = 22500,
        kChunkEnd = 22501,
        kChunkText = 22503,
        kChunkClearOnNext = 22504,
    };
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 180;
    static constexpr int kNextMessage = 22;  // MM_NPC_NEXT
    static constexpr int kCloseMessage = 89; // MM_NPC_CLOSE

    UISayDialogWnd();
    ~UISayDialogWnd() override;

    void Resize(int width, int height) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnProcess() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    UITextViewer* GetViewer() const { return m_viewer; }
    const std::vector<UIBitmapButton*>& GetButtons() const { return m_buttons; }
    int GetButtonMessage() const { return m_buttonMessage; }
    std::uint32_t GetNpcId() const { return m_npcId; }
    UIWindowRect* GetBoundRect() const { return m_rect; }

private:
    void OnCommand(int command, std::intptr_t b, std::intptr_t c, std::intptr_t d);
    void AddText(const char* text, std::intptr_t npcId, std::intptr_t wrap);
    void AddButton(int command, const char* baseName);
    void DropButton(int command);
    void Bind(UIWindowRect* rect);
    void Restore(const BYTE* bytes, std::size_t size);

    UITextViewer* m_viewer = nullptr;
    std::vector<UIBitmapButton*> m_buttons;
    // Buttons taken out of the row, deleted in the next process pass.
    std::vector<UIBitmapButton*> m_dropped;
    int m_buttonMessage = kNextMessage;
    std::uint32_t m_npcId = 0;
    UIWindowRect* m_rect = nullptr;
    std::int32_t m_clearOnNext = 0;
};
