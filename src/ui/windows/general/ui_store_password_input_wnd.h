// The password keypad of the storage and of the character selection: three fields
// (current, new, confirmation), ten digit buttons shuffled at every build, and the stage
// machine that turns the typed digits into the numbers the current mode sends.
#pragma once

#include <array>
#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;

// The values the password request left for the keypad.
struct SPasswordRequest {
    bool registration = false; // no password yet: a new one is being set
    int requestType = 3;       // 2 register or change, 3 enter
    std::uint32_t seed = 0;
    bool loginMixing = false; // the login mode's newer second-password step
    bool range = false;       // the request came in the newer packet form
    bool inLogin = false;     // the login mode is the current mode
};

class UIStorePasswordInputWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 220;
    static constexpr int kHeight = 170;
    static constexpr int kMaxDigits = 8;
    static constexpr int kMinDigits = 4;
    static constexpr int CMD_CHANGE = 281;
    static constexpr int CMD_DIGIT0 = 282;
    static constexpr int CMD_RESTART = 292;
    static constexpr int CMD_ENTER = 293;
    static constexpr int MSG_ANSWER = 189;
    static constexpr int MSG_CANCEL_LOGIN_STEP = 10021;
    static constexpr int kSlotCount = 10;
    static constexpr int kSlots[kSlotCount][2] = {{10, 25}, {40, 25}, {70, 25}, {10, 55}, {40, 55},
                                                  {70, 55}, {10, 85}, {40, 85}, {70, 85}, {10, 115}};
    static constexpr int kRestartX = 40;
    static constexpr int kRestartY = 115;

    UIStorePasswordInputWnd();

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The digits read as a decimal number plus 100,000,000 per digit, so leading zeros count.
    static std::uint32_t NumberOfField(const char* digits);
    // The number as it is sent, mixed with the request's seed.
    static std::uint32_t MixNumber(std::uint32_t number, const SPasswordRequest& request);
    // What the request handlers left, read from the login session while the login mode
    // runs and from the storage values otherwise.
    static SPasswordRequest CurrentRequest();

    int GetStage() const { return m_stage; }
    int GetLineY() const { return m_lineY; }
    int GetDigitsTyped() const { return m_digitsTyped; }
    bool IsChangeMode() const { return m_changeMode; }
    const char* GetCurrentPassword() const { return m_current; }
    const char* GetNewPassword() const { return m_new; }
    const char* GetConfirmation() const { return m_confirm; }
    // The R button.
    UIBitmapButton* GetRestartButton() const { return m_restart; }
    UIBitmapButton* GetChangeButton() const { return m_change; }

private:
    void BuildButtons();
    void DrawFields();
    void TypeDigit(int digit);
    void Finish();
    void Cancel();
    void Reset();
    void GoTo(int stage);
    void ClearAll();
    void WhiteOut(int y);
    void Answer(std::uint32_t second);
    char* StageField();

    char m_current[kMaxDigits + 1] = {};
    char m_new[kMaxDigits + 1] = {};
    char m_confirm[kMaxDigits + 1] = {};
    int m_digitsTyped = 0;
    int m_caretOffset = 0;
    int m_stage = 0;
    int m_lineY = 40;
    int m_fieldLineY[3] = {40, 80, 119};
    bool m_changeMode = false;
    bool m_registration = false;
    // One set of buttons, placed again at every build.
    UIBitmapButton* m_ok = nullptr;
    UIBitmapButton* m_cancel = nullptr;
    UIBitmapButton* m_change = nullptr;
    std::array<UIBitmapButton*, 10> m_digits{};
    UIBitmapButton* m_restart = nullptr;
};
