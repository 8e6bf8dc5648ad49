// Helpers of the frame windows. The frame pieces (title bar, button bar, body
// background) and the standard controls (base, close and minimise buttons, bitmap
// buttons, check boxes) are operations of UIFrameWnd and UIWindow defined in
// frame_wnd_helpers.cpp; the bitmaps they use are named here.
#pragma once

#include <string>

// Bitmaps of the frame pieces, under "<UI folder>basic_interface\".
inline constexpr char kTitleBarLeft[] = "titlebar_left.bmp";
inline constexpr char kTitleBarMid[] = "titlebar_mid.bmp";
inline constexpr char kTitleBarRight[] = "titlebar_right.bmp";
inline constexpr char kSysBaseOff[] = "sys_base_off.bmp";
inline constexpr char kSysBaseOn[] = "sys_base_on.bmp";
inline constexpr char kSysCloseOff[] = "sys_close_off.bmp";
inline constexpr char kSysCloseOn[] = "sys_close_on.bmp";
inline constexpr char kSysMiniOff[] = "sys_mini_off.bmp";
inline constexpr char kSysMiniOn[] = "sys_mini_on.bmp";
// The standard check-box bitmaps, under "<UI folder>".
inline constexpr char kCheckBoxOn[] = "checkbox_1.bmp";
inline constexpr char kCheckBoxOff[] = "checkbox_0.bmp";

// "<UI folder>basic_interface\" + file.
std::string FramePiecePath(const char* file);
// The button-bar piece ("left", "mid" or "right") of a style: "btnbar_left.bmp" for
// style 0, "btnbar_left3.bmp" for style 3.
std::string ButtonBarPiecePath(const char* piece, int style);

class UIBitmapButton;
class UIWindow;

// A bitmap button of "<UI folder>" + base + ".bmp", "_a.bmp" and "_b.bmp" (normal, hover,
// pressed) at its largest bitmap's size, placed and added to the window.
UIBitmapButton* AddABStateButton(UIWindow& window, int id, int x, int y, const std::string& base, const char* toolTip);

// Replaces each of  " * / : < > ? \ |  by '_' in place, stepping by whole characters of
// the service code page (a double-byte character is kept as it is).
void MakeValidFileName(std::string& name);
