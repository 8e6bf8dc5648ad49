// What the entry-queue windows share: their text viewer, their bitmap buttons and their
// place on the screen.
#pragma once

#include <string>

class UIFrameWnd;
class UITextViewer;

namespace entryqueue {

// A text viewer on the skin's opaque chip colour, added to the window.
UITextViewer* AddViewer(UIFrameWnd& window, int x, int y, int width, int height);
// A button of "<UI folder>" + base + ".bmp", "_a.bmp", "_b.bmp".
void AddButton(UIFrameWnd& window, const std::string& base, int x, int y, int id);
// Where the stand-by and ready windows stand: right of the 640 x 480 centre.
void MoveToQueuePlace(UIFrameWnd& window);
// Adds a line to the viewer (second value 38).
void AddLine(UITextViewer& viewer, const std::string& line);

} // namespace entryqueue
