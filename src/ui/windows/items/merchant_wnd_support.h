// What the player-shop windows share: amounts read from their digit texts, the countdown
// of a shop with a time limit, chat lines and boxes, the held item's record and the
// running game mode.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/item_record.h"
#include "platform/win32/win_types.h"

class CGameMode;
class UIEditCtrl;
class UIWindow;

namespace merchantwnd {

// Drag kinds of the player-shop windows.
enum DragKind : int {
    kFromVendingSetup = 10,
    kFromVendingSource = 11,
    kFromVendingShop = 12,
    kFromVendingSelection = 13,
    kFromBuyingSetup = 19,
    kFromBuyingSource = 20,
    kFromBuyingSellList = 21,
    kFromSellListSource = 22,
};
// Window messages of the player-shop windows.
constexpr int UIM_SETSHOPTITLE = 36;
constexpr int UIM_SETZELLLIMIT = 119;
constexpr int kMaxStack = 30000;
constexpr DWORD kRed = 0x0000FF;
constexpr int kBoxWidth = 280;
constexpr int kBoxHeight = 120;

// The digits of a text (commas and blanks skipped, anything after another character
// ignored) as a 64-bit number; a value past the 64-bit range stays at its largest.
std::int64_t ParseAmount(const std::string& text);
// The text with a blank appended holds only digits, blanks and commas.
bool IsAmountText(const std::string& text);
// A 64-bit amount grouped by three digits.
std::string Grouped(std::int64_t value);

// The edit's text (and outline) in the colours of the amount.
void ColourByMoney(UIEditCtrl& edit, std::int64_t value);

// Milliseconds left of a countdown on the 32-bit clock (wraps safely); 0 when none is set.
std::int64_t CountdownLeft(DWORD start, std::int32_t duration, DWORD now);
// The text of message 2927 for the time left, and its colour (black above a minute, red after).
std::string CountdownText(std::int64_t left);
DWORD CountdownColour(std::int64_t left);

// A chat line in the colour; the chat window is shown first when asked.
void ChatLine(const std::string& text, DWORD colour, bool showChat = true);
// A message box (caption "message", 280 x 120); Ask is a yes/no box and answers true for yes.
void ShowBox(const std::string& text);
bool Ask(const std::string& text);

// A fresh record from the held item.
SItemRecord RecordFromDrag(CGameMode& mode);
CGameMode* RunningGameMode();
bool AltHeld();
void CancelDrag();
bool HasWindow(int id);
// Window 12 shows the item.
void ShowItemInfo(UIWindow* sender, const SItemRecord& item, int flag);
// A balloon at the item cell under the point (grid from (40, 17)) in the item's name colour.
void ShowCellBalloon(UIWindow& window, const std::string& text, const SItemRecord& item, int x, int y);
// A balloon at the window point in the item's name colour.
void ShowBalloonAt(UIWindow& window, const std::string& text, const SItemRecord& item, int x, int y);
// The amount prompt (window 15) asks for the held item's count for the purpose.
void AskAmount(UIWindow* sender, int purpose);

} // namespace merchantwnd
