// Cutting texts into display lines by a byte budget per line. Both wraps step whole
// characters, so a double-byte character is never split, and repeat the text's first
// inline charset tag at the start of every later line. WrapTextByWidth also lets colour
// codes take no room, cuts at carriage returns on request and shows item-id tokens
// ("^nItemID^" and hexadecimal digits) as a line of the item's name.
#pragma once

#include <string>
#include <vector>

// Appends the lines of `text` to `lines` (not emptied first); n is the budget in bytes.
void WrapTextByLength(const char* text, std::vector<std::string>& lines, int n);
void WrapTextByWidth(const char* text, std::vector<std::string>& lines, int n, bool cutAtCarriageReturn);

// An item-id token at `text`: its length and the item id of its leading decimal digits
// (0 when it starts with a letter). Any number of digits is read; the id takes at most
// the first nine.
bool ParseItemIdToken(const char* text, const char* end, int& length, int& itemId);
// A colour code ('^' and six hexadecimal digits) at `begin`, all before `end`.
bool StartsWithColorCode(const char* begin, const char* end);
// Cuts every n bytes (whole characters) and before every newline.
void WrapTextEveryN(const char* text, std::vector<std::string>& lines, int n);
// 1, 2, 3, ... one more on each call.
int NextSerialNumber();
