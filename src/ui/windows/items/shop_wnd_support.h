// What the NPC shop windows share: the currency words and price letters by service type
// and login portal, the price and balloon texts, the held item as a list record, the
// shop windows' snapped sizes and usable saved rectangles, and chat lines by message id.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/item_record.h"

struct SDragInfo;
struct UIWindowRect;

namespace shopwnd {

// Drag kinds of the shop windows.
enum DragKind : int { kFromShopList = 3, kFromPurchaseList = 4, kFromSellList = 5 };
// Shop mode message of the shop item lists (a: sell mode, b: cash shop) and the purchase list.
constexpr int UIM_SETSHOPMODE = 36;
constexpr int kMaxStack = 30000;

// The whole-stack check box's state, the window manager's shop state word, shared by the
// shop and sell lists for the program's life: stacks move whole and without the amount
// prompt.
int& WholeStackFlag();

// "Zell" outside the cash shop; else "Kred", "Point", the portal word or message 1307.
std::string CurrencyWord(bool cashShop);
// "Z" outside the cash shop; else "K", "P", "H" or "C".
const char* PriceLetter(bool cashShop);
// The total line's currency: "Zell", "Kred", "Point", the portal word or the cash word.
const char* TotalWord(bool cashShop);
bool IsPortalLogin();

// " %s %s" with the grouped adjusted price, or " %u -> %s %s" when the listed price differs.
std::string PriceText(const SItemRecord& item, const std::string& word);
// Grouped digits of a 64-bit amount.
std::string Grouped(std::int64_t value);

// The hover balloon: sell forms carry the count and message 588; option forms are used
// only when `withOptions` and the item is identified with options.
std::string BalloonText(const SItemRecord& item, bool sellForms, bool withOptions, const std::string& word);

// A fresh list record from the held item.
SItemRecord RecordFromDrag(const SDragInfo& drag);

// 248, 280 or 312 wide; 120 + 32k up to 312 high.
int SnapShopWidth(int requested);
int SnapShopHeight(int requested);
// At least 280 x 120 and inside the screen.
bool IsUsableRect(const UIWindowRect& rect);
void ResetRect(UIWindowRect& rect, int x, int y, int w, int h);

// A chat line with the text of the message (colour 255), the chat window shown first.
void ChatLine(const std::string& text, bool showChat = true);

} // namespace shopwnd
