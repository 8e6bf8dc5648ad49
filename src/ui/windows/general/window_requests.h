// What the framework's own windows (login, server and character choice, notices, prompts
// and replay windows) share: bitmap buttons of three state images, the requests they send
// the current mode, the standard message boxes and the button sound.
#pragma once

#include <cstdint>
#include <string>

class UIBitmapButton;
class UIWindow;

// "<UI folder>" + the rest of a path.
std::string UIFile(const char* rest);

// A bitmap button of base + ".bmp", "_a.bmp", "_b.bmp" (normal, hover, pressed), made at
// its normal bitmap's size, placed and added to the window.
UIBitmapButton* AddStateButton(UIWindow& window, const std::string& base, int x, int y, int id,
                               const char* toolTip = nullptr);
// The same with three images named one by one.
UIBitmapButton* AddStateButton3(UIWindow& window, const std::string& normal, const std::string& hover,
                                const std::string& pressed, int x, int y, int id, const char* toolTip = nullptr);

// The current mode's message operation (the login mode while the login windows are
// open); 0 without a mode.
int SendModeRequest(int message, std::intptr_t a = 0, std::intptr_t b = 0, std::intptr_t c = 0);
// The game mode's; 0 while it does not run.
int SendGameModeRequest(int message, std::intptr_t a = 0, std::intptr_t b = 0, std::intptr_t c = 0);
// The login mode's current sub-state; -1 while it does not run.
int GetLoginSubState();

// A modal OK box (caption "message", 280 x 120) with the text; its answer.
int ShowOkBox(const char* text);
// A modal yes/no box with yes as the default; its answer (CMD_YES or CMD_NO).
int AskYesNo(const char* text);

void PlayButtonSound();

// Readies the replay file list for the replay selection: the replay manager, the
// logged-in account and the player's sex.
void PrepareReplaySelection();
