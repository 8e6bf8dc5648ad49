// The general windows as the packet handlers use them.
#pragma once

class UIWindow;

// The modal result that closes an open message box when the wait window takes over.
constexpr int kWaitWindowModalResult = 174;

// Makes the wait window (or takes the open one), gives it the text of a message number and
// lets an open modal message box close with kWaitWindowModalResult. The window, or null
// when the window manager could not make it.
UIWindow* ShowWaitWindow(int messageId);
