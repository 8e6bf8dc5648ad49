// The shop set-up's cell mode in the game mode's frame: while a set-up window (41, else
// 174) waits for a cell, the cell under the mouse is marked and a click places the shop
// there; a stored cell stays marked while the set-up shows again.
#pragma once

class CGameMode;
class UIMerchantShopMakeWnd;

namespace shopcell {

// The set-up window of the frame, or null.
UIMerchantShopMakeWnd* ShopSetup();
// True while the set-up waits for a cell (the frame's click is its own then); otherwise a
// stored cell is marked.
bool IsWaitingForCell(CGameMode& mode);
// Marks the cell in the shop colour.
void MarkCell(CGameMode& mode, int cellX, int cellY);
// The click on the cell: the set-up comes back and asks whether the shop opens there; yes
// sends the open request, any other answer hides the set-up again.
void PlaceShopAtCell(int cellX, int cellY);

} // namespace shopcell
