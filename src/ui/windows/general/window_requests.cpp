/*
 * Bundles the small steps that the framework's windows share, from composing bitmap paths and
 * building three-image buttons to messaging a mode and opening standard boxes. The mode helpers
 * look their mode up afresh on each call and return a fixed value when it is absent, so callers
 * need no null check of their own. No state is kept here; it stays in the global managers and
 * g_gameState.
 */
#include "ui/windows/general/window_requests.h"

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/sound_mgr.h"
#include "locale/ui_path.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr char kBoxCaption[] = "message";
constexpr int kBoxWidth = 280;
constexpr int kBoxHeight = 120;
constexpr int kKindOk = 0;
constexpr int kKindYesNo = 2;

} // namespace

// A null rest gives the folder alone, since appending a null char pointer to a std::string is
// undefined.
std::string UIFile(const char* rest) { return std::string(kUIFolder) + (rest != nullptr ? rest : ""); }

UIBitmapButton* AddStateButton3(UIWindow& window, const std::string& normal, const std::string& hover,
                                const std::string& pressed, int x, int y, int id, const char* toolTip) {
    auto* button = new UIBitmapButton();
    button->SetBitmapName(normal.c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(hover.c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(pressed.c_str(), UIBitmapButton::LOOK_PRESSED);
    // The size is measured from the images, so all three must be named before Create runs.
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->Move(x, y);
    button->SetId(id);
    button->SetToolTip(toolTip);
    window.AddChild(button);
    return button;
}

UIBitmapButton* AddStateButton(UIWindow& window, const std::string& base, int x, int y, int id, const char* toolTip) {
    // A base of "btn" names "btn.bmp", "btn_a.bmp" and "btn_b.bmp".
    return AddStateButton3(window, base + ".bmp", base + "_a.bmp", base + "_b.bmp", x, y, id, toolTip);
}

// A result of 0 is ambiguous: either there was no current mode, or the mode itself answered 0.
int SendModeRequest(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c) {
    CMode* mode = g_modeMgr.GetCurMode();
    return mode != nullptr ? mode->SendMsg(message, a, b, c, 0) : 0;
}

int SendGameModeRequest(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c) {
    CMode* mode = g_modeMgr.GetGameMode();
    return mode != nullptr ? mode->SendMsg(message, a, b, c, 0) : 0;
}

int GetLoginSubState() {
    CMode* mode = g_modeMgr.GetLoginMode();
    return mode != nullptr ? mode->m_subState : -1;
}

int ShowOkBox(const char* text) {
    return g_windowMgr.ShowMessageBox(text, kKindOk, 0, 0, 0, kBoxCaption, kBoxWidth, kBoxHeight, 0);
}

int AskYesNo(const char* text) {
    return g_windowMgr.ShowMessageBox(text, kKindYesNo, 1, 0, 0, kBoxCaption, kBoxWidth, kBoxHeight, 0);
}

void PlayButtonSound() { CSoundMgr::PlayWave(CSoundMgr::kButtonSound, 0.0f, 0.0f, 0.0f, 250, 40, 1.0f); }

void PrepareReplaySelection() {
    CReplayFileList* files = GetReplayFileList();
    files->SetReplayMgr(GetReplayMgr());
    // Account and sex are taken at the time of the call, so run this again if g_gameState changes
    // before the selection is shown.
    files->m_accountId = g_gameState.m_accountId;
    files->m_sex = g_gameState.GetSex();
}
