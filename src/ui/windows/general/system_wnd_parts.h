// Pieces the system message windows share: the message-box face and the text viewer
// they show their text in.
#pragma once

#include <string>

class UIFrameWnd;
class UITextViewer;

// "<UI folder>win_msgbox.bmp", the face of the message-box-like windows.
std::string MsgBoxFacePath();
// Draws the message-box face at the window's top left; nothing when it cannot be loaded.
void DrawMsgBoxFace(UIFrameWnd& window);
// A text viewer at (10, 22), (w - 20) x (h - 55), in the skin's text colour, added to the window.
UITextViewer* AddMsgTextViewer(UIFrameWnd& window, int width, int height);
// Empties the viewer and shows the text wrapped at 38 characters; null shows nothing.
void ShowMsgText(UITextViewer* viewer, const char* text);
// A choice button of "<UI folder>" + base + "a.bmp", "b.bmp" and "c.bmp", at its bitmaps' size.
void AddChoiceButton(UIFrameWnd& window, const char* base, int x, int y, int id);
