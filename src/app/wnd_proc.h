// The main window's procedure and the per-frame message pump.
#pragma once

#include "platform/win32/win_types.h"

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Removes and dispatches every waiting message; never waits. Returns 0.
int PumpMessages();

// The candidate page the candidate window shows: the block of 9 that holds the
// selected candidate, and the record the window receives with its texts.
struct CandidatePage {
    int start;     // first candidate index of the page
    int textCount; // texts on the page (at most 9)
    int record[4]; // selection within the page, page index, index of the last page, texts on the page
};
CandidatePage ComputeCandidatePage(int selected, int count);
