// The window manager's drop-pass-through flag: while it is set, the cash shop hands a drop
// to the base window's handling. The manager clears it when it is reset.
#pragma once

bool IsDropPassThrough();
void SetDropPassThrough(bool on);
