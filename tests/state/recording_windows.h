// The windows as the game state's item tests watch them: every refresh, window message
// and chat line is written down as a short text.
#pragma once

#include <string>
#include <vector>

#include "state/game_state_windows.h"

namespace statetest {

class RecordingWindows : public CGameStateWindows {
public:
    RecordingWindows() { SetGameStateWindows(this); }
    ~RecordingWindows() override { SetGameStateWindows(nullptr); }
    RecordingWindows(const RecordingWindows&) = delete;
    RecordingWindows& operator=(const RecordingWindows&) = delete;

    void NotifyItemsChanged() override { told.push_back("items"); }
    void RefreshDynamicWindows() override { told.push_back("dynamic"); }
    // "window <id> <message> <first argument>"
    void SendToWindow(int windowId, int message, std::intptr_t first) override {
        told.push_back("window " + std::to_string(windowId) + " " + std::to_string(message) + " " +
                       std::to_string(first));
    }
    void AddChatLine(const std::string& text, DWORD colour, int kind) override {
        told.push_back("chat " + text + " " + std::to_string(colour) + " " + std::to_string(kind));
    }
    void RefreshSwapEquipment() override { told.push_back("swap view"); }
    void InvalidateWindow(int windowId) override { told.push_back("invalidate " + std::to_string(windowId)); }
    void RefreshNewQuestWnd() override { told.push_back("new quest window"); }
    void ReapplyBasicInfoLayout() override { told.push_back("basic info layout"); }

    // What was told since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(told);
        return taken;
    }

    std::vector<std::string> told;
};

using Told = std::vector<std::string>;

} // namespace statetest
