// The texts of the status balloon that belong to single statuses: status 373's counter
// and the swap ammunition of status 695.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

// False unless the id is 373. The counter runs out 10,001 ms after it was set (then 0 and
// no text); a counter of 0 gives no text.
bool GetStatusCounterText(int statusId, std::string* text, COLORREF* colour);
// False unless the id is 695: the swap ammunition's name and count when there is one.
bool GetAmmoStatusText(int statusId, std::string* text, COLORREF* colour);
// Statuses whose balloon is rebuilt every frame (373 and 695).
bool IsSelfTextStatus(int statusId);
