// The window gallery: every window of the factory's id list made on the demo folder the way
// the client makes it (its row, size and place), drawn through the framework headless, with
// the files it asked for and did not find and the message texts it looked up that the
// table leaves empty.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"

namespace gallery {

struct WindowShot {
    int id = 0;
    std::string name;      // the id's name, "WID_..."
    std::string className; // the row's class
    bool made = false;     // the factory made a window for the id
    int x = 0, y = 0, width = 0, height = 0;
    // The window as a frame of the game shows it on the ground (its surface with what it draws
    // through the renderer's screen list), or its back surface alone where no device draws;
    // opaque ARGB rows top to bottom (empty without a back surface).
    std::vector<DWORD> pixels;
    std::vector<std::string> missingFiles;
    std::vector<int> missingTexts;
    // Each line of text that ran past the box of the window or control it was drawn in, or
    // that had to be shortened with "..." to fit, said in words (which control, which text).
    std::vector<std::string> cutTexts;
    // The window's frame has a title bar (a band of the title-bar colour across its top)
    // and nothing is written in it.
    bool untitled = false;
};

// Makes the demo folder at `folder`, opens it as the client's start-up does and draws every
// window of the id list on a screen of the size; false with a reason when the folder cannot
// be made or opened.
bool DrawEveryWindow(const std::string& folder, int screenWidth, int screenHeight, std::vector<WindowShot>* shots,
                     std::string* error);

// True when the window lies inside the screen.
bool FitsScreen(const WindowShot& shot, int screenWidth, int screenHeight);

} // namespace gallery
