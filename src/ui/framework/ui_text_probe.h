// The text probe: what a tool that checks the windows' looks hears of their text. Each line
// drawn into a window (its box in the window's coordinates: where it starts and the extent
// its font gives it) and each text shortened with "..." to a width (no window; the box is
// the width it had to fit). The program installs no probe.
#pragma once

class UIWindow;

struct UITextProbeEvent {
    enum Kind { kDrawn, kShortened };
    Kind kind = kDrawn;
    const UIWindow* window = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const char* text = nullptr;
    int length = 0;
    // The font the line was drawn in (face kind as the text context chose it).
    int faceKind = 0;
    int size = 0;
    bool bold = false;
    bool italic = false;
};
using UITextProbe = void (*)(const UITextProbeEvent& event);

// Installs the probe (null: none); returns the previous one.
UITextProbe SetUITextProbe(UITextProbe probe);
// Tells the probe that a text was shortened to fit the width.
void NotifyUITextShortened(const char* text, int maxWidth);
