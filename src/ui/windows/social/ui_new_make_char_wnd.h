// The character-creation window of the character selection: the name, the race (the
// second only where the service allows it), the sex, the hair style and colour, and a
// preview that turns. It checks the name, fills the current character record and asks
// the login mode to send the creation request.
#pragma once

#include <cstdint>
#include <string>

#include "modes/login/login_records.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/windows/social/ui_make_char_wnd.h"

class UIBitmapButton;
class UIBmpRadioBtn;
class UIEditCtrl2;
class UISlotBitmap;

class UINewMakeCharWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 576;
    static constexpr int kHeight = 358;
    static constexpr int kNameField = 24;
    static constexpr int kMaxTypedName = 23;
    static constexpr int kDirections = 8;
    static constexpr int kFelidJob = 4218;
    // Commands.
    static constexpr int kCmdRace = 193;
    static constexpr int kCmdSex = 204;
    static constexpr int kCmdNext = 215;
    static constexpr int kCmdPrev = 216;
    // The arrows' user values.
    static constexpr int kArrowTurn = 0;
    static constexpr int kArrowStyle = 1;
    static constexpr int kArrowColour = 2;

    UINewMakeCharWnd();

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const CHARACTER_INFO& GetRecord() const { return m_record; }
    const UIMakeCharRecord& GetPreview() const { return m_preview; }
    int GetDirection() const { return m_direction; }
    int GetRaceIndex() const { return m_raceIndex; }
    int GetRaceFrame() const { return m_raceFrame; }
    UIEditCtrl2* GetNameEdit() const { return m_nameEdit; }
    static bool IsFelidMakeable();

private:
    void CreateArrows();
    void UpdatePreview();
    // The creation attempt of the create button, Enter and the default command.
    void TryCreate(UIWindow* sender);
    // The name and the template go back to the login mode after most attempts.
    void StoreTemplate();
    void ChooseRace(UIWindow* sender);
    void ChooseSex(UIWindow* sender);
    void StepArrow(int command, int value);
    void DrawHeading(int x, int y, int message);
    void DrawLines(int x, int y, int lineStep, int message, int maxBytes, COLORREF colour);
    // Body then head of a figure at (x, y), each offset by the ".imf" file.
    void DrawFigure(const UIMakeCharRecord& figure, int action, int motion, int x, int y);

    CHARACTER_INFO m_record;
    UIMakeCharRecord m_preview;
    UIMakeCharRecord m_raceFigures[2];
    int m_stats[6] = {};
    int m_direction = 0;
    int m_raceIndex = 0;
    int m_raceFrame = 0;
    DWORD m_raceFrameTime = 0;
    UISlotBitmap* m_races[2] = {};
    UIBmpRadioBtn* m_sexButtons[2] = {};
    UIBmpRadioBtn* m_pressedSex = nullptr;
    UIEditCtrl2* m_nameEdit = nullptr;
    UIBitmapButton* m_create = nullptr;
    UIBitmapButton* m_arrows[6] = {};
};
